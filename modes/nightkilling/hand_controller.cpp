/*
 * Grabs a body on contact and undoes the grab in Release. A grab joins the body to the hand,
 * scales up the hand's mass and the puppet's solver iterations, and stops the two colliders from
 * meeting; Release divides the same factors out and lets them meet again. The grabbed flag pairs
 * the two, so neither is done twice running.
 */
#include "modes/nightkilling/hand_controller.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/ragdoll/prop_muscle.h"
#include "engine/ragdoll/puppet_master.h"

namespace NightKilling {

void HandController::Fetch() {
    // Fetched on demand, since a contact may come before onStart.
    if (!r) r = object()->get<eng::Rigidbody>();
    if (!c) c = object()->get<eng::Collider>();
}

void HandController::onStart() {
    Fetch();
}

bool HandController::Own(const eng::Rigidbody& body) const {
    const eng::PuppetMaster* p = puppet.get();
    if (!p) return false;
    if (p->muscleIndex(&body) >= 0) return true;
    const eng::PropMuscle* holder = p->propMuscle();
    const eng::PuppetProp* prop = holder ? holder->currentProp() : nullptr;
    // A weapon held in the fighter's prop muscle counts as its own too.
    return prop && prop->object() == body.object();
}

void HandController::onCollisionEnter(const eng::Collision& collision) {
    Fetch();
    if (grabbed || static_cast<float>(engine().time().time) < nextGrabTime) return;
    eng::Collider* other = collision.collider;
    eng::Rigidbody* body = collision.rigidbody;
    if (!other || !body || other->object()->layer() != grabLayer) return;
    if (Own(*body) || !r || !c) return; // the hand never holds its own fighter
    joint = object()->add<eng::ConfigurableJoint>(eng::fixedJointDef(body, kJointAnchor));
    r->setMass(r->mass() * massMlp);
    if (eng::PuppetMaster* p = puppet.get())
        p->setSolverIterationCount(p->solverIterationCount() * solverIterationMlp);
    otherCollider = other;
    if (eng::PhysicsWorld* w = eng::PhysicsWorld::of(engine())) w->ignoreCollision(*c, *other, true);
    grabbed = true;
}

void HandController::onUpdate(float) {
    if (grabbed && engine().input().key(kReleaseKey)) Release(true);
}

void HandController::onDisable() {
    // Sets no wait, so being disabled does not delay the next grab.
    Release(false);
}

void HandController::Release(bool regrabDelay) {
    // Without this an idle hand's mass would be divided by 5 each time it is disabled.
    if (!grabbed) return;
    if (eng::ConfigurableJoint* j = joint.get()) eng::destroy(j);
    joint = nullptr;
    if (r) r->setMass(r->mass() / massMlp);
    if (eng::PuppetMaster* p = puppet.get())
        p->setSolverIterationCount(p->solverIterationCount() / solverIterationMlp);
    eng::PhysicsWorld* w = eng::PhysicsWorld::of(engine());
    if (w && c && otherCollider) w->ignoreCollision(*c, *otherCollider, false);
    otherCollider = nullptr;
    grabbed = false;
    if (regrabDelay) nextGrabTime = static_cast<float>(engine().time().time) + kRegrabDelay;
}

} // namespace NightKilling
