/*
 * Passes each call to the PuppetMaster or BehaviourPuppet on the same object, looked up afresh per
 * call instead of cached. With the component absent, queries fall back to a neutral answer and
 * commands do nothing, except teleport, which then moves the object itself. Modes and states cross
 * over as plain integers.
 */
#include "gameplay/character/ragdoll_puppet.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/ragdoll.h"

namespace Quorrel {

eng::PuppetMaster* RagdollPuppet::master() const {
    return object()->get<eng::PuppetMaster>();
}
eng::BehaviourPuppet* RagdollPuppet::behaviour() const {
    return object()->get<eng::BehaviourPuppet>();
}

// Runs once, so a collider added to the figure later is not covered. Without the ignored pairs,
// the muscles could collide with the figure's own colliders.
void RagdollPuppet::onStart() {
    eng::PuppetMaster* p = master();
    if (!p) return;
    std::vector<eng::Collider*> own;
    object()->getAll<eng::Collider>(own);
    for (eng::Collider* c : own)
        p->ignoreCollisionsWith(*c);
}

PuppetMode RagdollPuppet::mode() const {
    const eng::PuppetMaster* p = master();
    // The cast keeps the number and not the name, so both enums must give the same value to the
    // same mode: Kinematic is 1 here and has to be 1 there. The state and balance casts rest on
    // the same rule.
    return p ? static_cast<PuppetMode>(p->mode()) : PuppetMode::Disabled;
}

void RagdollPuppet::setMode(PuppetMode m) {
    if (eng::PuppetMaster* p = master()) p->setMode(static_cast<eng::PuppetMaster::Mode>(m));
}

PuppetState RagdollPuppet::state() const {
    const eng::PuppetMaster* p = master();
    // With no puppet the figure reads as Alive although its mode reads as Disabled, so callers
    // should not infer one from the other.
    return p ? static_cast<PuppetState>(p->state()) : PuppetState::Alive;
}

void RagdollPuppet::setState(PuppetState s) {
    if (eng::PuppetMaster* p = master()) p->setState(static_cast<eng::PuppetMaster::State>(s));
}

void RagdollPuppet::teleport(const eng::Vec3& position, const eng::Quat& rotation) {
    if (eng::PuppetMaster* p = master())
        p->teleport(position, rotation);
    else
        object()->setPositionAndRotation(position, rotation);
}

void RagdollPuppet::kill() {
    if (eng::PuppetMaster* p = master()) p->kill();
}

int RagdollPuppet::muscleCount() const {
    const eng::PuppetMaster* p = master();
    return p ? p->muscleCount() : 0;
}

eng::SceneObject* RagdollPuppet::muscleTarget(int muscle) const {
    eng::PuppetMaster* p = master();
    if (!p || muscle < 0 || muscle >= p->muscleCount()) return nullptr;
    return p->muscles()[static_cast<size_t>(muscle)].target.get();
}

eng::SceneObject* RagdollPuppet::muscleObject(int muscle) const {
    eng::PuppetMaster* p = master();
    if (!p || muscle < 0 || muscle >= p->muscleCount()) return nullptr;
    return p->muscles()[static_cast<size_t>(muscle)].object.get();
}

// Falls back from the muscle's body to its animated bone and then to the figure's object. A bad
// index therefore yields a usable position and no sign of the error.
eng::Vec3 RagdollPuppet::musclePosition(int muscle) const {
    eng::PuppetMaster* p = master();
    if (!p || muscle < 0 || muscle >= p->muscleCount()) return object()->position();
    const eng::Muscle& m = p->muscles()[static_cast<size_t>(muscle)];
    if (m.rigidbody) return m.rigidbody->position();
    return m.target ? m.target->position() : object()->position();
}

void RagdollPuppet::clearMuscleVelocities(int muscle) {
    eng::PuppetMaster* p = master();
    if (!p || muscle < 0 || muscle >= p->muscleCount()) return;
    // Both the linear and the angular velocity are zeroed, since a body left with spin would keep
    // turning. A muscle without a body is skipped.
    if (eng::Rigidbody* rb = p->muscles()[static_cast<size_t>(muscle)].rigidbody.get()) {
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
    }
}

void RagdollPuppet::hitMuscle(int muscle, float unpin, const eng::Vec3& force, const eng::Vec3& point) {
    if (eng::PuppetMaster* p = master()) p->hit(muscle, unpin, force, point);
}

BalanceState RagdollPuppet::balanceState() const {
    const eng::BehaviourPuppet* b = behaviour();
    return b ? static_cast<BalanceState>(b->state()) : BalanceState::Balanced;
}

void RagdollPuppet::clearCollisionImpulseListeners() {
    // Empties the whole listener list, whoever added the entries.
    if (eng::BehaviourPuppet* b = behaviour()) b->onCollisionImpulse.clear();
}

} // namespace Quorrel
