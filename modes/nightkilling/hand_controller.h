#pragma once
// The grabbing hand: on a muscle of a fighter's puppet (the left forearm, which reaches
// over the hand). The first body on grabLayer it touches is held by a locked joint, the
// hand made heavier and the puppet's joints solved harder so the hold stays firm. On a
// keyboard X lets go, and the hand then waits a second before it grabs again; a touch
// device never lets go during the match (a new match frees the hand).
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace eng {
class PuppetMaster;
}

namespace NightKilling {

class HandController : public eng::ComponentOf<HandController>, public eng::PhysicsListener {
  public:
    static constexpr float massMlp = 5;
    static constexpr int solverIterationMlp = 10;
    static constexpr float kRegrabDelay = 1;                  // s after letting go
    static constexpr const char* kReleaseKey = "x";           // keyboard only
    static inline const eng::Vec3 kJointAnchor{-0.35f, 0, 0}; // m, in the hand's space

    eng::Ref<eng::PuppetMaster> puppet;
    int grabLayer = 0; // layer of the bodies it grabs
    bool grabbed = false;
    eng::Ref<eng::Rigidbody> r;
    eng::Ref<eng::Collider> c;
    eng::Ref<eng::Collider> otherCollider;
    eng::Ref<eng::ConfigurableJoint> joint;
    float nextGrabTime = 0; // s of game time

    void onCollisionEnter(const eng::Collision& collision) override;
    // Lets go of what it holds; with regrabDelay it waits kRegrabDelay before the next grab.
    void Release(bool regrabDelay);

  protected:
    void onStart() override;
    void onUpdate(float dt) override;
    void onDisable() override;

  private:
    void Fetch();
    bool Own(const eng::Rigidbody& body) const;
};

} // namespace NightKilling
