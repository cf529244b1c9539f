#pragma once
// AimConstraint: turns a chain of bones so that an aim axis carried by the last one (a
// gun's barrel) points at a target, blended over the animation.
//
// It sits on the figure root next to the Skeleton and runs where the animated pose is
// finished, before the Skeleton commits it: the ragdoll's targets, everything parented to
// a bone (the gun in the hand) and the skinning follow the aimed pose.
//
// The solve, in the figure's model space: a few passes over the chain, root first. At its
// turn a bone takes its weight's share of the correction still missing: weight / (its
// weight + the weights of the bones after it that are not held at their limit). Equal
// weights share the turn equally; the last weighted bone takes what is left. The whole
// turn of a bone is exact (the aim ray passes through the target after it), so later
// passes only mop up what the upper bones' turns moved. No bone turns further than its limit
// from its animated rotation: what one cannot take passes to the bones after it, and in
// the next pass to those before it. The result is slerped over the animation by the
// blend in effect, which fades toward `weight` while aiming and toward 0 when not, on
// scaled frame time. Deterministic; nothing is allocated per frame.
//
// A gun in the right hand of the humanoid (mostly a turn of the upper body, so a left
// hand on the gun stays near it):
//   auto* aim = figureRoot->add<eng::AimConstraint>(); // the object with the Skeleton
//   aim->setChain({{bones::Spine, 1, 35}, {bones::Chest, 1, 35}, {bones::UpperArmR, 0.5f, 30},
//                  {bones::HandR, 0.3f, 20}});
//   aim->aimFrom(*muzzle);        // barrel = the muzzle's +z, taken relative to Hand_R now
//   aim->target = aimPointObject; // or aim->targetPosition for a fixed point
//   aim->setAiming(true);         // fades in; setAiming(false) fades out
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/anim/pose_constraint.h"
#include "engine/core/object.h"

namespace eng {

struct AimLink {
    std::string_view bone;    // a bone of the figure's skeleton
    float weight = 1;         // its share of the correction (see above); 0: not turned
    float limitDegrees = 180; // how far it may turn from its animated rotation
};

class AimConstraint : public ComponentOf<AimConstraint>, public PoseConstraint {
  public:
    static constexpr int kMaxLinks = 8;

    // --- authored
    Ref<SceneObject> target;      // aimed at when set: its world position
    Vec3 targetPosition{0, 0, 0}; // world, aimed at when target is not set
    float weight = 1;             // the blend over the animation while aiming, 0..1
    float fadeSeconds = 0.2f;     // time to blend fully in or out; 0: at once
    int iterations = 4;           // passes over the chain, 1 to 16

    // The chain, root first, each bone under the one before it (not necessarily its
    // child). Names resolve on this object's Skeleton. False (with a log line) when the
    // Skeleton or a bone is missing, the order is wrong, the chain is empty or longer
    // than kMaxLinks, or no bone has a weight; the constraint then does nothing.
    bool setChain(std::span<const AimLink> links);
    bool setChain(std::initializer_list<AimLink> links) {
        return setChain(std::span(links.begin(), links.size()));
    }
    // The aim ray in the last bone's frame: its start and direction (normalised here).
    void setAim(const Vec3& axis, const Vec3& origin = {0, 0, 0});
    // The aim ray from an object carried by the last bone (a muzzle), as it sits now: it
    // starts at the object and runs along its axis (local, default +z). False when the
    // chain is not set.
    bool aimFrom(const SceneObject& muzzle, const Vec3& axis = kForward);

    // Fades toward weight (on) or 0 (off) over fadeSeconds.
    void setAiming(bool on) { aiming_ = on; }
    bool aiming() const { return aiming_; }
    // Jumps to the blend being faded to (a figure that starts aiming without a fade).
    void snapBlend();
    // The blend in effect now.
    float blend() const { return blend_; }
    // Moves the blend toward its goal by dt seconds (onUpdate does it on scaled time).
    void advanceBlend(float dt);

    Vec3 aimTarget() const;
    // The aim ray of the bones as they stand now, in world space.
    Vec3 aimOrigin() const;
    Vec3 aimDirection() const;

    void constrainPose(const Skeleton& skeleton, BonePose* local) override;

  protected:
    void onUpdate(float dt) override { advanceBlend(dt); }

  private:
    struct Link {
        int bone = -1;
        float weight = 0;
        float limit = 0; // radians
    };
    SceneObject* lastBone() const;

    std::array<Link, kMaxLinks> links_{};
    int linkCount_ = 0;
    Vec3 axis_{0, 0, 1};
    Vec3 origin_{0, 0, 0};
    float blend_ = 0;
    bool aiming_ = false;
    bool warnedTarget_ = false;
};

} // namespace eng
