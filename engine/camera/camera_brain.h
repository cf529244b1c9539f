#pragma once
// The CameraBrain sits on the real camera's object. Every frame, after the frame's moves
// (late update), it picks the live virtual camera (enabled, highest priority, ties to the
// one enabled last), evaluates it and writes its pose to this object and its field of
// view to fieldOfView() (and to onFieldOfView, for the renderer's camera).
//
// When the live camera changes, the brain blends from the old one to the new one over
// blendTime: on the switch frame the view is still the old camera's, blendTime later it
// is the new one's. A blend interrupted part way starts the next one from the pose on
// screen. With no virtual camera enabled the brain writes nothing, leaving this object
// free for other code (a cut-scene); the first camera enabled after that cuts in.
#include <cstdint>
#include <functional>

#include "engine/camera/camera_state.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ease.h"
#include "engine/core/object.h"

namespace eng {

class CameraBrain : public ComponentOf<CameraBrain> {
  public:
    float blendTime = 2.0f; // s; 0 cuts straight to the new camera
    Ease blendEase = Ease::InOutQuad;
    bool useUnscaledTime = false; // true: damping, noise and blends ignore the time scale
    float aspect = 9.0f / 16.0f;  // screen width / height, for screen positions
    bool manualUpdate = false;    // true: nothing in late update; call step() yourself
    std::function<void(float fovDegrees)> onFieldOfView;

    // One brain frame of dt seconds (late update calls it with the chosen frame time).
    void step(float dt);

    VirtualCamera* liveCamera() const { return run_.live.get(); }
    bool isBlending() const { return run_.blending; }
    // 0 at the switch, 1 when the blend is done (1 when not blending).
    float blendProgress() const;
    // What was last written: the pose of this object and the lens.
    const CameraState& output() const { return output_; }
    float fieldOfView() const { return output_.fieldOfView; }

  protected:
    void onLateUpdate(float dt) override;
    void onDisable() override;

  private:
    VirtualCamera* pick() const;
    void release();
    void startBlend(VirtualCamera* source); // null: from the view on screen

    // Run-time state only: a clone of this object starts with none of it.
    struct Run {
        Ref<VirtualCamera> live;
        Ref<VirtualCamera> from; // the camera blended from; null means fromState is frozen
        CameraState fromState;
        float blendElapsed = 0; // s
        bool blending = false;
        bool wrote = false; // a camera drove this object last frame
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }
    };

    Run run_;
    CameraState output_;
};

} // namespace eng
