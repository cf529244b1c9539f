// PuppetMaster: modes, life states, the per-step drive and pin pass, mapping, teleport.
#include "engine/ragdoll/puppet_master.h"

#include <cassert>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/ragdoll/behaviour_puppet.h"
#include "engine/ragdoll/prop_muscle.h"
#include "engine/ragdoll/turn.h"

namespace eng {

float Muscle::positionError() const {
    const SceneObject* o = object.get();
    return o ? glm::length(o->position() - targetPosition) : 0.0f;
}

const char* toString(PuppetMaster::Mode m) {
    switch (m) {
    case PuppetMaster::Mode::Active:
        return "Active";
    case PuppetMaster::Mode::Kinematic:
        return "Kinematic";
    case PuppetMaster::Mode::Disabled:
        return "Disabled";
    }
    return "?";
}

const char* toString(PuppetMaster::State s) {
    switch (s) {
    case PuppetMaster::State::Alive:
        return "Alive";
    case PuppetMaster::State::Dead:
        return "Dead";
    case PuppetMaster::State::Frozen:
        return "Frozen";
    }
    return "?";
}

PuppetMaster::PuppetMaster(const PuppetDef& def) : def_(def), solverIterations_(def.solverIterations) {}

PuppetMaster::PuppetMaster(const PuppetMaster& o)
    : ComponentOf<PuppetMaster>(o), pinWeight(o.pinWeight), muscleWeight(o.muscleWeight),
      mappingWeight(o.mappingWeight), def_(o.def_), mode_(o.mode_), state_(o.state_),
      solverIterations_(o.solverIterations_) {
    def_.solverIterations = solverIterations_;
}

PuppetMaster::~PuppetMaster() = default;

Muscle* PuppetMaster::muscle(int index) {
    return index >= 0 && index < muscleCount() ? &muscles_[static_cast<size_t>(index)] : nullptr;
}

Muscle* PuppetMaster::muscle(std::string_view name) {
    for (Muscle& m : muscles_)
        if (m.name == name) return &m;
    return nullptr;
}

int PuppetMaster::muscleIndex(const Rigidbody* body) const {
    for (const Muscle& m : muscles_)
        if (body && m.rigidbody.get() == body) return m.index;
    return -1;
}

bool PuppetMaster::ownsCollider(const Collider* c) const {
    return c && muscleIndex(c->attachedRigidbody()) >= 0;
}

void PuppetMaster::setBehaviour(BehaviourPuppet* b) {
    behaviour_ = b;
}

// --- lifecycle

void PuppetMaster::onCreate() {
    animator_ = object()->get<Animator>();
    if (BehaviourPuppet* b = object()->get<BehaviourPuppet>()) behaviour_ = b;
    if (!build()) {
        log::warn("PuppetMaster on '{}' has no humanoid Skeleton; it stays idle", object()->name());
        return;
    }
    const Mode m = mode_;
    const State s = state_;
    mode_ = Mode::Active;
    state_ = State::Alive;
    setMode(m);
    setState(s);
}

void PuppetMaster::onEnable() {
    if (root_) root_->setActive(mode_ != Mode::Disabled);
}

void PuppetMaster::onDisable() {
    if (prop_ && !object()->isDestroyed()) prop_->drop();
    if (root_) root_->setActive(false);
}

void PuppetMaster::onDestroy() {
    if (root_) destroy(root_.get());
}

bool PuppetMaster::jointsReady() const {
    for (const Muscle& m : muscles_)
        if (m.joint && !m.joint->isConnected()) return false;
    return true;
}

// --- mode and state

void PuppetMaster::setMode(Mode m) {
    const Mode prev = mode_;
    mode_ = m;
    if (!built() || prev == m) return;
    updateCulling();
    if (m == Mode::Disabled) {
        if (prop_) prop_->drop();
        root_->setActive(false);
        writeMapping();
        return;
    }
    if (prev == Mode::Disabled) {
        readTargets();
        snapToTargets();
        if (isActiveAndEnabled()) root_->setActive(true);
    }
    setBodiesKinematic(m == Mode::Kinematic || state_ == State::Frozen);
}

void PuppetMaster::setState(State s) {
    const State prev = state_;
    state_ = s;
    if (!built() || prev == s) return;
    restTime_ = 0;
    if (s == State::Dead && mode_ != Mode::Active) setMode(Mode::Active);
    updateCulling();
    setBodiesKinematic(s == State::Frozen || mode_ == Mode::Kinematic);
    if (BehaviourPuppet* b = behaviour_.get()) {
        if (s == State::Dead && b->def.dropPropsOnFall) b->dropProps();
        if (s == State::Alive) b->reset();
    }
}

// A limp body shows only its bodies: its animation would be worked out for nothing.
void PuppetMaster::updateCulling() {
    if (Animator* a = animator_.get()) a->culled = state_ == State::Dead && mode_ == Mode::Active;
}

void PuppetMaster::setBodiesKinematic(bool on) {
    for (Muscle& m : muscles_)
        if (Rigidbody* rb = m.rigidbody.get()) {
            if (!on && rb->isKinematic()) {
                rb->setKinematic(false);
                rb->setVelocity({0, 0, 0});
                rb->setAngularVelocity({0, 0, 0});
            }
            rb->setKinematic(on);
        }
}

void PuppetMaster::setSolverIterationCount(int iterations) {
    solverIterations_ = std::max(0, iterations);
    for (Muscle& m : muscles_)
        if (Rigidbody* rb = m.rigidbody.get()) rb->setSolverIterations(solverIterations_);
    if (PropMuscle* pm = prop_.get()) pm->refreshIterations();
}

// --- targets

void PuppetMaster::readTargets() {
    Skeleton* sk = skeleton_.get();
    if (!sk) return;
    const Mat4& rootWorld = object()->localToWorld();
    const Quat rootRot = object()->rotation();
    for (Muscle& m : muscles_) {
        const Mat4& model = sk->animatedModel(m.bone);
        m.targetPosition = Vec3(rootWorld * (model * Vec4(m.boneOffset, 1.0f)));
        m.targetRotation = glm::normalize(rootRot * glm::quat_cast(glm::mat3(model)));
    }
}

void PuppetMaster::snapToTargets() {
    for (Muscle& m : muscles_) {
        m.object->setPositionAndRotation(m.targetPosition, m.targetRotation);
        if (Rigidbody* rb = m.rigidbody.get()) {
            rb->setVelocity({0, 0, 0});
            rb->setAngularVelocity({0, 0, 0});
        }
    }
}

float PuppetMaster::effectivePin(const Muscle& m) const {
    if (state_ != State::Alive) return 0;
    const float global = behaviour_ ? behaviour_->pinWeightMlp : 1.0f;
    return clamp01(pinWeight * m.props.pinWeight * m.state.pinWeightMlp * global);
}

// --- the step
// Poses are read from the muscle objects, not the bodies: after a teleport the objects
// hold the new pose while the bodies take it only at the next step.

void PuppetMaster::onFixedUpdate(float dt) {
    if (!built() || mode_ == Mode::Disabled || dt <= 0) return;
    // The first step makes the joints in the bind pose the muscles were built in.
    if (!jointsMade_) {
        jointsMade_ = jointsReady();
        if (!jointsMade_) return;
    }
    if (state_ == State::Alive && mode_ == Mode::Active)
        if (BehaviourPuppet* b = behaviour_.get()) b->step(dt);
    readTargets();
    if (state_ == State::Frozen) return;
    if (mode_ == Mode::Kinematic) {
        applyKinematic();
        return;
    }
    applyActive(dt);
    if (state_ == State::Dead) settle(dt);
}

bool PuppetMaster::asleep() const {
    for (const Muscle& m : muscles_)
        if (const Rigidbody* rb = m.rigidbody.get(); rb && !rb->isSleeping()) return false;
    return true;
}

// A dead body that has lain still is put to sleep whole: its light limbs would otherwise
// jitter on for ever, visibly and at the cost of a full step. Anything awake that touches
// it wakes it again. Still means the whole body (its centre of mass) under sleepLinear
// and no limb faster than a few times that: light limbs jitter past it now and then.
void PuppetMaster::settle(float dt) {
    if (asleep()) return;
    Vec3 momentum{0, 0, 0};
    float mass = 0, fastest = 0;
    for (const Muscle& m : muscles_) {
        const Vec3 v = m.rigidbody->velocity();
        momentum += v * m.rigidbody->mass();
        mass += m.rigidbody->mass();
        fastest = std::max(fastest, glm::length(v));
    }
    const bool still = glm::length(momentum) < def_.sleepLinear * mass && fastest < 3 * def_.sleepLinear;
    restTime_ = still ? restTime_ + dt : 0;
    if (restTime_ < def_.settleTime) return;
    restTime_ = 0;
    for (Muscle& m : muscles_)
        m.rigidbody->sleep();
}

void PuppetMaster::applyKinematic() {
    for (Muscle& m : muscles_)
        if (Rigidbody* rb = m.rigidbody.get()) {
            rb->movePosition(m.targetPosition);
            rb->moveRotation(m.targetRotation);
        }
}

// Each joint turns its body toward the animated rotation relative to its parent: the
// body's spin is set (by the muscle weight's share) to its parent's new spin plus what
// closes muscleStrength of the error this step. Parents come before children, so each
// child follows its parent's corrected spin (no overshoot along the chain). The body turns
// about its joint, so the joint has nothing to undo.
void PuppetMaster::applyMuscles(bool alive) {
    const float dt = engine().time().fixedDeltaTime;
    for (Muscle& m : muscles_) {
        Rigidbody* rb = m.rigidbody.get();
        m.spin = rb->angularVelocity();
        if (m.parent < 0) continue;
        const Muscle& parent = muscles_[static_cast<size_t>(m.parent)];
        // Limp joints leave a body at rest alone: any push would keep it from sleeping.
        if (!alive && glm::length(m.spin) < def_.sleepAngular &&
            glm::length(rb->velocity()) < def_.sleepLinear)
            continue;
        Vec3 wanted = parent.spin;
        float share = def_.deadDamping;
        if (alive) {
            share = clamp01(muscleWeight * m.props.muscleWeight * m.state.muscleWeightMlp);
            const Quat target =
                parent.object->rotation() * (glm::inverse(parent.targetRotation) * m.targetRotation);
            wanted += turnBetween(m.object->rotation(), target) * (def_.muscleStrength / dt);
        }
        const Vec3 dw = (wanted - m.spin) * share;
        if (glm::dot(dw, dw) < 1e-10f) continue;
        m.spin += dw;
        rb->addTorque(dw, ForceMode::VelocityChange);
        rb->addForce(glm::cross(dw, m.object->rotation() * m.boneOffset), ForceMode::VelocityChange);
    }
}

void PuppetMaster::applyActive(float dt) {
    const bool alive = state_ == State::Alive;
    applyMuscles(alive);
    if (!alive) return;
    PhysicsWorld* world = PhysicsWorld::of(engine());
    const Vec3 gravity = world ? world->gravity() : Vec3(0, -9.81f, 0);
    for (Muscle& m : muscles_) {
        const float w = effectivePin(m);
        if (w <= 0) continue;
        // A velocity change that would carry the body onto its target in one step, taken
        // in proportion to the pin weight, less the gravity the pin carries.
        Rigidbody* rb = m.rigidbody.get();
        const Vec3 wanted = (m.targetPosition - m.object->position()) / dt;
        const Vec3 dv = (wanted - rb->velocity()) * w - gravity * (dt * w * def_.pinGravityCompensation);
        rb->addForce(dv, ForceMode::VelocityChange);
        if (def_.angularPinning)
            rb->addTorque((turnBetween(m.object->rotation(), m.targetRotation) / dt - rb->angularVelocity()) *
                              w,
                          ForceMode::VelocityChange);
    }
}

// --- mapping

void PuppetMaster::onLateUpdate(float) {
    writeMapping();
}

void PuppetMaster::writeMapping() {
    Skeleton* sk = skeleton_.get();
    if (!sk || !built()) return;
    const bool show = mode_ == Mode::Active && jointsMade_ && root_ && root_->activeInHierarchy();
    if (!show) {
        if (!mappingCleared_) {
            sk->clearOverrides();
            sk->commit();
            mappingCleared_ = true;
        }
        restWritten_ = false;
        return;
    }
    // A sleeping corpse (its animator culled) keeps the pose it was last given, unless the
    // figure under it moved (its bones hang from the figure).
    const bool resting = state_ == State::Dead && !mappingCleared_ && asleep();
    if (resting && restWritten_ && object()->localToWorld() == restRoot_) return;
    restWritten_ = resting;
    restRoot_ = object()->localToWorld();
    for (const Muscle& m : muscles_) {
        const SceneObject* o = m.object.get();
        const Quat r = o->rotation();
        sk->setWorldOverride(m.bone, o->position() - r * m.boneOffset, r,
                             mappingWeight * m.props.mappingWeight);
    }
    sk->commit();
    mappingCleared_ = false;
}

// --- teleport, hits, collisions

void PuppetMaster::teleport(const Vec3& position, const Quat& rotation) {
    const Vec3 oldPos = object()->position();
    const Quat oldRot = object()->rotation();
    object()->setPositionAndRotation(position, rotation);
    restWritten_ = false;
    if (!built()) return;
    if (state_ == State::Alive) {
        readTargets();
        snapToTargets();
        if (BehaviourPuppet* b = behaviour_.get()) b->reset();
    } else {
        const Quat turn = glm::normalize(rotation * glm::inverse(oldRot));
        for (Muscle& m : muscles_) {
            SceneObject* o = m.object.get();
            o->setPositionAndRotation(position + turn * (o->position() - oldPos),
                                      glm::normalize(turn * o->rotation()));
            if (Rigidbody* rb = m.rigidbody.get()) {
                rb->setVelocity({0, 0, 0});
                rb->setAngularVelocity({0, 0, 0});
            }
        }
    }
    if (PropMuscle* pm = prop_.get())
        if (PuppetProp* p = pm->currentProp())
            if (Rigidbody* rb = p->rigidbody()) {
                const SceneObject* hand = muscles_[static_cast<size_t>(pm->muscleIndex())].object.get();
                p->object()->setPositionAndRotation(hand->transformPoint(pm->handOffset() + p->holdPosition),
                                                    hand->rotation() * p->holdRotation);
                rb->setVelocity({0, 0, 0});
                rb->setAngularVelocity({0, 0, 0});
            }
    writeMapping();
}

void PuppetMaster::ignoreCollisionsWith(Collider& c, bool ignore) {
    PhysicsWorld* world = PhysicsWorld::of(engine());
    if (!world) return;
    std::vector<Collider*> cs;
    for (Muscle& m : muscles_)
        if (m.object) m.object->getAll<Collider>(cs);
    for (Collider* mc : cs)
        world->ignoreCollision(c, *mc, ignore);
}

void PuppetMaster::hit(int index, float unpin, const Vec3& force, const Vec3& worldPoint) {
    Muscle* m = muscle(index);
    if (!m || !m->broadcaster) {
        log::warn("Puppet '{}': no muscle {} to hit", object()->name(), index);
        return;
    }
    m->broadcaster->hit(unpin, force, worldPoint);
}

void PuppetMaster::reportHit(int index, float unpin, const Vec3& force, const Vec3& worldPoint) {
    Muscle* m = muscle(index);
    if (!m) return;
    if (BehaviourPuppet* b = behaviour_.get(); b && state_ == State::Alive) b->muscleHit(index, unpin);
    if (Rigidbody* rb = m->rigidbody.get()) rb->addForceAtPosition(force, worldPoint, ForceMode::Force);
}

void PuppetMaster::reportCollision(const MuscleCollision& c) {
    if (c.collision && ownsCollider(c.collision->collider)) return;
    if (BehaviourPuppet* b = behaviour_.get()) b->collision(c);
}

// --- broadcaster

void MuscleCollisionBroadcaster::bind(PuppetMaster* puppet, int muscleIndex, MuscleGroup group) {
    puppet_ = puppet;
    muscleIndex_ = muscleIndex;
    group_ = group;
}

void MuscleCollisionBroadcaster::hit(float unpin, const Vec3& force, const Vec3& worldPoint) {
    if (PuppetMaster* p = puppet_.get()) p->reportHit(muscleIndex_, unpin, force, worldPoint);
}

void MuscleCollisionBroadcaster::onCollisionEnter(const Collision& c) {
    if (PuppetMaster* p = puppet_.get()) p->reportCollision({muscleIndex_, group_, &c, false});
}

void MuscleCollisionBroadcaster::onCollisionStay(const Collision& c) {
    if (PuppetMaster* p = puppet_.get()) p->reportCollision({muscleIndex_, group_, &c, true});
}

} // namespace eng
