#pragma once
// Props a puppet can hold: a PuppetProp on a loose object with a Rigidbody (a weapon), and
// the puppet's PropMuscle (on the LowerArm_R muscle, holding at Hand_R). Picking up
// welds the prop to the hand with a fixed joint and keeps it from touching its holder;
// its collisions are reported as hits on the prop group. Dropping frees the body. The weld
// is made at the step after the pick-up, once the physics has taken the prop's new place.
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/ragdoll/muscle.h"

namespace eng {

class PuppetMaster;
class PropMuscle;

class PuppetProp : public ComponentOf<PuppetProp> {
  public:
    PuppetProp() = default;
    PuppetProp(const PuppetProp& o)
        : ComponentOf<PuppetProp>(o), holdPosition(o.holdPosition), holdRotation(o.holdRotation) {}

    // Pose of the prop in the hand's space while held (metres, rotation).
    Vec3 holdPosition{0, 0, 0};
    Quat holdRotation{1, 0, 0, 0};

    bool isPickedUp() const { return holder_.get() != nullptr; }
    PropMuscle* holder() const { return holder_.get(); }
    Rigidbody* rigidbody() const { return object()->get<Rigidbody>(); }

  protected:
    void onDisable() override;

  private:
    friend class PropMuscle;
    Ref<PropMuscle> holder_;
    // Made at the first pick-up and kept (disabled while loose): no destroys mid-teardown.
    Ref<ConfigurableJoint> joint_;
    Ref<MuscleCollisionBroadcaster> broadcaster_;
    int ownIterations_ = 0; // the body's solver passes while loose
};

class PropMuscle : public ComponentOf<PropMuscle> {
  public:
    PropMuscle() = default;
    PropMuscle(PuppetMaster* puppet, int muscleIndex, const Vec3& handOffset)
        : puppet_(puppet), muscleIndex_(muscleIndex), handOffset_(handOffset) {}
    PropMuscle(const PropMuscle& o)
        : ComponentOf<PropMuscle>(o), muscleIndex_(o.muscleIndex_), handOffset_(o.handOffset_) {}
    ~PropMuscle() override;

    PuppetProp* currentProp() const { return current_.get(); }
    // Holds `prop` (dropping what was held); null drops. A prop held by another muscle is
    // taken from it. Returns false when the prop cannot be held (no Rigidbody).
    bool setCurrentProp(PuppetProp* prop);
    void drop() { setCurrentProp(nullptr); }

    int muscleIndex() const { return muscleIndex_; }
    PuppetMaster* puppet() const { return puppet_.get(); }
    // The hand's point in the muscle's space (metres).
    const Vec3& handOffset() const { return handOffset_; }
    // A held prop solves with the puppet's passes, as one of its muscles.
    void refreshIterations();

  protected:
    void onDisable() override;
    void onFixedUpdate(float dt) override;

  private:
    void release();
    void weld();
    void ignoreHolder(PuppetProp& prop, bool ignore);

    Ref<PuppetMaster> puppet_;
    int muscleIndex_ = -1;
    Vec3 handOffset_{0, 0, 0};
    Ref<PuppetProp> current_;
    int weldIn_ = 0; // fixed steps until the weld: after one step has placed the prop
};

} // namespace eng
