#pragma once
// A virtual camera: a description of where the real camera should be and what it should
// look at. It never moves its own object while it has targets; the CameraBrain on the
// real camera asks the live virtual camera for its state each frame and applies it.
//
// Position ("body"):
//   Offset   follow's position + followOffset, the offset read in world axes, in the
//            target's own axes, or in the target's heading only (see FollowBinding)
//   Framing  cameraDistance metres back from follow along this object's own forward,
//            so the authored angle of the object sets the view and the distance zooms
//   Each position axis (of the same frame as the offset) lags by positionDamping.
// Rotation ("aim"): with a lookAt target, the camera turns so the target (plus
//   lookAtOffset) sits at screenPosition on screen, lagging by lookAtDamping.
// Without a follow target the position is this object's position; without a lookAt
// target the rotation is this object's rotation. When a target is lost (destroyed or
// cleared), the last pose is written to this object, so the camera stays where it was;
// a target picked up after none starts at its goal pose, with no chase from afar.
// A CameraNoise on the same object shakes the result (the damped pose never sees it).
//
// The enabled flag takes a virtual camera in and out of the brain's choice; among the
// enabled ones the highest priority is live, ties going to the one enabled last.
#include <cstdint>
#include <vector>

#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_state.h"
#include "engine/core/object.h"

namespace eng {

enum class CameraBody : uint8_t { Offset, Framing };

enum class FollowBinding : uint8_t {
    World,         // offset and damping along world axes
    TargetLocal,   // along the target's own axes (turns with it fully)
    TargetHeading, // along the target's heading only: it yaws, tumbling is ignored
};

class VirtualCamera : public ComponentOf<VirtualCamera> {
  public:
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    int priority = 10;
    float fieldOfView = 60; // degrees, vertical

    CameraBody body = CameraBody::Offset;
    FollowBinding binding = FollowBinding::World;
    Vec3 followOffset{0, 5, -10};  // m, Offset body
    float cameraDistance = 10;     // m, Framing body
    Vec3 positionDamping{1, 1, 1}; // s per axis to close 99 % of a gap; 0 = rigid

    Vec3 lookAtOffset{0, 0, 0};      // m, world, added to the lookAt target's position
    Vec2 screenPosition{0.5f, 0.5f}; // where the aim point sits: (0, 0) bottom left, (1, 1) top right
    float lookAtDamping = 0;         // s to close 99 % of a turn; 0 = rigid

    // Makes target both the follow and the look-at target.
    void setTarget(SceneObject* target) {
        follow = target;
        lookAt = target;
    }
    // The next evaluation jumps straight to the goal pose (after a teleport).
    void snap() { snap_ = true; }

    // Works out this frame's state; a second call in the same frame returns the first
    // result. aspect is the screen's width / height. dt <= 0 holds the damped pose.
    const CameraState& evaluate(float dt, int64_t frame, float aspect);
    // The last evaluated state (noise included).
    const CameraState& state() const { return state_; }
    // The CameraNoise on the same object, if any.
    CameraNoise* noise() const { return object() ? object()->get<CameraNoise>() : nullptr; }

    // Enabled virtual cameras of every scene, in the order they were enabled.
    static const std::vector<VirtualCamera*>& enabledCameras();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    // Derived state is not authored: a clone starts fresh.
    struct Track {
        Vec3 position{0, 0, 0}; // damped, before noise
        Quat rotation{1, 0, 0, 0};
        Vec3 goal{0, 0, 0};     // last frame's position goal, for the goal's motion
        int64_t frame = -2;     // frame of the last evaluation
        bool following = false; // the position came from a follow target last time
        bool aiming = false;    // the rotation came from a lookAt target last time
        Track() = default;
        Track(const Track&) {}
        Track& operator=(const Track&) { return *this; }
    };

    void placeBody(float dt, bool fresh);
    void aim(float dt, bool fresh, float aspect);

    Track track_;
    CameraState state_;
    bool snap_ = false;
};

} // namespace eng
