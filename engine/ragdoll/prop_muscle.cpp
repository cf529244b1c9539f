// Picking up and dropping props.
#include "engine/ragdoll/prop_muscle.h"

#include "engine/core/log.h"
#include "engine/ragdoll/puppet_master.h"

namespace eng {

// Puts a loose prop into a hand in two stages. setCurrentProp poses it and links both sides, then
// weldIn_ counts fixed steps until weld joins the bodies. Dropping, disabling and a failed weld
// all end in release, which undoes the link but leaves the joint and broadcaster on the prop for
// reuse.
void PuppetProp::onDisable() {
    if (PropMuscle* h = holder_.get()) h->drop();
}

PropMuscle::~PropMuscle() = default;

void PropMuscle::onDisable() {
    release();
}

void PropMuscle::ignoreHolder(PuppetProp& prop, bool ignore) {
    PuppetMaster* p = puppet_.get();
    if (!p) return;
    std::vector<Collider*> cs;
    prop.object()->getAllInChildren<Collider>(cs, true);
    for (Collider* c : cs)
        p->ignoreCollisionsWith(*c, ignore);
}

// Works with nothing held, and also cancels a pending weld, in which case a first-time prop has no
// joint yet.
void PropMuscle::release() {
    weldIn_ = 0;
    if (PuppetProp* prop = current_.get()) {
        if (ConfigurableJoint* j = prop->joint_.get()) j->setEnabled(false);
        if (MuscleCollisionBroadcaster* b = prop->broadcaster_.get()) b->setEnabled(false);
        ignoreHolder(*prop, false);
        if (Rigidbody* rb = prop->rigidbody()) rb->setSolverIterations(prop->ownIterations_);
        prop->holder_ = nullptr;
    }
    current_ = nullptr;
}

// The old prop is let go before the new one is checked, so a false return leaves the hand empty.
bool PropMuscle::setCurrentProp(PuppetProp* prop) {
    if (prop == current_.get()) return true;
    release();
    if (!prop) return true;
    PuppetMaster* p = puppet_.get();
    Muscle* hand = p ? p->muscle(muscleIndex_) : nullptr;
    Rigidbody* rb = prop->rigidbody();
    if (!hand || !rb) {
        log::warn("Prop '{}' cannot be held: {}", prop->object()->name(),
                  rb ? "no hand muscle" : "it has no Rigidbody");
        return false;
    }
    // Must come before the solver count is saved below: the other holder's release restores the
    // prop's own count, which would otherwise be lost.
    if (PropMuscle* other = prop->holder()) other->drop();
    const SceneObject* h = hand->object.get();
    prop->object()->setPositionAndRotation(h->transformPoint(handOffset_ + prop->holdPosition),
                                           h->rotation() * prop->holdRotation);
    // Matching the hand's velocity keeps the prop moving along with it until the weld.
    rb->setVelocity(hand->rigidbody->velocity());
    rb->setAngularVelocity({0, 0, 0});
    ignoreHolder(*prop, true);
    prop->ownIterations_ = rb->solverIterations();
    if (!prop->broadcaster_) prop->broadcaster_ = prop->object()->add<MuscleCollisionBroadcaster>();
    prop->broadcaster_->bind(p, muscleIndex_, MuscleGroup::Prop);
    prop->broadcaster_->setEnabled(true);
    prop->holder_ = this;
    current_ = prop;
    refreshIterations();
    // The first fixed update brings this to 1, the second to 0, and that one welds.
    weldIn_ = 2;
    return true;
}

void PropMuscle::refreshIterations() {
    PuppetProp* prop = current_.get();
    Rigidbody* rb = prop ? prop->rigidbody() : nullptr;
    if (const PuppetMaster* p = puppet_.get(); rb && p) rb->setSolverIterations(p->solverIterationCount());
}

void PropMuscle::onFixedUpdate(float) {
    if (weldIn_ > 0 && --weldIn_ == 0) weld();
}

void PropMuscle::weld() {
    PuppetProp* prop = current_.get();
    PuppetMaster* p = puppet_.get();
    Muscle* hand = p ? p->muscle(muscleIndex_) : nullptr;
    // The prop or the hand may have gone since the pick-up.
    if (!prop || !hand || !hand->rigidbody) {
        release();
        return;
    }
    if (ConfigurableJoint* j = prop->joint_.get()) {
        j->setEnabled(true);
        j->setDef(fixedJointDef(hand->rigidbody.get())); // holds the pose as it is now
    } else {
        prop->joint_ = prop->object()->add<ConfigurableJoint>(fixedJointDef(hand->rigidbody.get()));
    }
}

} // namespace eng
