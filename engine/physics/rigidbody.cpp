/*
 * Keeps a scene object and a btRigidBody in step. onEnable makes the Bullet body with an empty
 * shape and queues it; rebuild, run from the world's flush, gives it the shape of its colliders
 * and adds it to the world. Moves and forces wait until prepareStep applies them just before the
 * simulation, and finishStep copies an active dynamic body's pose back to its object. written_
 * holds the object's matrix as of the last sync, so a difference means the object was moved from
 * outside. A new shape or a switch to or from kinematic goes through markShapeDirty.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace eng {

using detail::toBt;
using detail::toQuat;
using detail::toVec;

namespace {

// Number of ancestors, 0 for a root; the world sorts its bodies by it.
int depthOf(const SceneObject* o) {
    int d = 0;
    for (const SceneObject* p = o->parent(); p; p = p->parent())
        ++d;
    return d;
}

// Per-second drag as Bullet's damping factor for one step of dt: v / (1 + drag dt).
float dampingFor(float drag, float dt) {
    if (drag <= 0) return 0;
    // Bullet multiplies velocity by (1 - damping) ^ dt, so the power of 1 / dt here cancels out.
    // With drag 1 and dt 0.02 the damping is about 0.628, and 0.372 ^ 0.02 is 0.980, which is 1 /
    // 1.02.
    return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

RigidbodyDef sane(RigidbodyDef d) {
    // The negated test catches NaN as well as zero and negatives; mass is a divisor in addForce
    // and prepareStep.
    if (!(d.mass > 0)) {
        log::warn("Rigidbody mass must be above 0 (got {}); using 1", d.mass);
        d.mass = 1;
    }
    d.drag = std::max(0.0f, d.drag);
    d.angularDrag = std::max(0.0f, d.angularDrag);
    d.maxAngularVelocity = std::max(0.0f, d.maxAngularVelocity);
    d.solverIterations = std::max(0, d.solverIterations);
    return d;
}

} // namespace

Rigidbody::Rigidbody(const RigidbodyDef& def) : def_(sane(def)) {}

// Copies the settings only: the new component shares no Bullet body, id or queued forces, and gets
// a body of its own when enabled.
Rigidbody::Rigidbody(const Rigidbody& other) : ComponentOf<Rigidbody>(other), def_(other.def_) {}

Rigidbody::~Rigidbody() {
    if (world_) onDisable();
}

void Rigidbody::onEnable() {
    world_ = PhysicsWorld::of(engine());
    if (!world_) {
        log::warn("Rigidbody on '{}' has no physics world to join", object()->name());
        return;
    }
    auto& w = world_->impl();
    id_ = w.nextId++;
    depth_ = depthOf(object());
    const btTransform pose = toBt(object()->position(), object()->rotation());
    motion_ = std::make_unique<btDefaultMotionState>(pose);
    // The empty shape lets velocities be set right away, before the colliders are known; the body
    // itself enters the Bullet world in rebuild.
    empty_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(def_.mass, motion_.get(), empty_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(&link_);
    link_ = {};
    link_.body = this;
    link_.parts = &parts_;
    link_.layer = object()->layer();
    shapeDirty_ = true;
    w.bodies.push_back(this);
    w.bodiesUnsorted = true;
    w.pendingBodies = true;
    w.pendingJoints = true;
    // Colliders below (down to the next body) become parts of this one.
    std::vector<Collider*> below;
    object()->getAllInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->isActiveAndEnabled() && c->world() == world_) {
            c->release();
            w.pendingColliders.push_back(c);
        }
}

void Rigidbody::onDisable() {
    if (!world_) return;
    auto& w = world_->impl();
    // Parts and riders look for a new owner (an outer body, or none: static).
    for (Collider* c : std::vector<Collider*>(w.colliders))
        if (c->attachedRigidbody() == this) {
            c->release();
            if (c->isActiveAndEnabled()) w.pendingColliders.push_back(c);
        }
    // Comes after the colliders have let go and before body_ is destroyed, as the Bullet world
    // holds a bare pointer to it.
    leaveWorld();
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), this), w.bodies.end());
    parts_.clear();
    compound_.reset();
    // The body goes before the motion state and the empty shape it points to.
    body_.reset();
    motion_.reset();
    empty_.reset();
    world_ = nullptr;
}

// For a world being destroyed: unlike onDisable it queues no colliders and leaves the world's
// lists alone, as they will not be flushed or stepped again.
void Rigidbody::dropWorld() {
    leaveWorld();
    parts_.clear();
    compound_.reset();
    body_.reset();
    motion_.reset();
    empty_.reset();
    world_ = nullptr;
}

void Rigidbody::leaveWorld() {
    if (!inWorld_) return;
    auto& w = world_->impl();
    // A constraint must never outlive its bodies' place in the world.
    for (ConfigurableJoint* j : w.joints)
        if (j->involves(this)) j->release();
    w.pendingJoints = true;
    w.world.removeRigidBody(body_.get());
    inWorld_ = false;
}

// Can be called repeatedly before a flush: leaveWorld does nothing the second time, and one
// rebuild covers all the changes. The btRigidBody is kept, so its velocity carries over.
void Rigidbody::markShapeDirty() {
    shapeDirty_ = true;
    if (world_) {
        leaveWorld(); // the old shape's collision state must not outlive it
        world_->impl().pendingBodies = true;
    }
}

// Parts stay sorted by id, and rebuild adds them to the compound in that order, so a child index
// from Bullet is also an index into parts_. PhysicsLink::colliderAt relies on it.
void Rigidbody::attachPart(Collider* c) {
    if (std::find(parts_.begin(), parts_.end(), c) != parts_.end()) return;
    parts_.insert(std::upper_bound(parts_.begin(), parts_.end(), c,
                                   [](const Collider* x, const Collider* y) { return x->id() < y->id(); }),
                  c);
    markShapeDirty();
}

void Rigidbody::detachPart(Collider* c) {
    auto it = std::find(parts_.begin(), parts_.end(), c);
    if (it == parts_.end()) return;
    parts_.erase(it);
    markShapeDirty();
    // The compound refers to the part's shape: rebuild it before that shape can go.
    if (body_) body_->setCollisionShape(empty_.get());
    compound_.reset();
    link_.collider = nullptr;
}

void Rigidbody::rebuild() {
    if (!body_) return;
    leaveWorld();
    // Bullet keeps a bare pointer to the shape, so the body is moved to the empty one before the
    // compound is freed.
    body_->setCollisionShape(empty_.get());
    compound_.reset();
    link_.collider = nullptr;
    btCollisionShape* shape = empty_.get();
    if (parts_.size() == 1) link_.collider = parts_[0];
    if (!parts_.empty()) {
        Vec3 p;
        Quat q;
        parts_[0]->localPose(p, q);
        // A bare shape can't carry an offset from the body, so a single part is used directly only
        // if it sits unturned at the origin. q and -q are the same rotation, hence the inner abs;
        // the tolerance on w lets through about 0.0009 rad. Otherwise even one part is wrapped in
        // a compound.
        const bool plain =
            parts_.size() == 1 && glm::length(p) < 1e-6f && std::abs(std::abs(q.w) - 1.0f) < 1e-7f;
        if (plain) {
            shape = parts_[0]->shape();
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts_.size()));
            for (Collider* c : parts_) {
                c->localPose(p, q);
                compound->addChildShape(toBt(p, q), c->shape());
            }
            compound_ = std::move(compound);
            shape = compound_.get();
        }
    }
    body_->setCollisionShape(shape);
    // Bullet calls combineMaterials only for contacts where at least one object carries this flag.
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Needs the shape in place for the inertia, and has to precede addRigidBody, which treats
    // static, kinematic and dynamic bodies differently by their flags.
    applyMassAndFlags();
    applyFactors();
    dampingDt_ = 0;
    body_->setSleepingThresholds(def_.sleepLinear, def_.sleepAngular);
    link_.layer = object()->layer();
    const btTransform pose = toBt(object()->position(), object()->rotation());
    body_->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the change since this transform; left at an
    // old pose it would yield a burst of speed.
    body_->setInterpolationWorldTransform(pose);
    motion_->setWorldTransform(pose);
    written_ = object()->localToWorld();
    world_->impl().world.addRigidBody(body_.get(), btBroadphaseProxy::AllFilter,
                                      btBroadphaseProxy::AllFilter);
    if (!def_.useGravity) body_->setGravity(btVector3(0, 0, 0));
    inWorld_ = true;
    shapeDirty_ = false;
}

void Rigidbody::applyMassAndFlags() {
    btRigidBody& b = *body_;
    int flags = b.getCollisionFlags();
    btVector3 inertia(0, 0, 0);
    if (def_.isKinematic) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(0, inertia);
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // An empty shape can't work out an inertia, so each axis gets a tenth of the mass: 10 kg
        // gives 1 kg·m², as a solid sphere of radius 0.5 m would.
        if (b.getCollisionShape() == empty_.get())
            inertia = btVector3(1, 1, 1) * (0.1f * def_.mass);
        else
            b.getCollisionShape()->calculateLocalInertia(def_.mass, inertia);
        b.setMassProps(def_.mass, inertia);
        // Forced, because Bullet's setActivationState does not replace DISABLE_DEACTIVATION, and a
        // body that was kinematic would then never sleep.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
    b.updateInertiaTensor();
    int bodyFlags = b.getFlags();
    if (def_.useGravity)
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    // The gyroscopic term would turn a body about a frozen axis.
    if (def_.constraints & FreezeRotation)
        bodyFlags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    else
        bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    b.setFlags(bodyFlags);
    // Bullet turns the acceleration into a force with the mass it holds now, so this follows
    // setMassProps.
    b.setGravity(def_.useGravity && world_ ? toBt(world_->gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::applyFactors() {
    const uint32_t c = def_.constraints;
    // A factor of 0 keeps the solver and forces from changing velocity along that world axis.
    // Velocity already there is not removed, which is why setConstraints and the step zero it
    // themselves.
    body_->setLinearFactor(
        btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body_->setAngularFactor(
        btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
}

void Rigidbody::applyDamping(float dt) {
    body_->setDamping(dampingFor(def_.drag, dt), dampingFor(def_.angularDrag, dt));
    dampingDt_ = dt;
}

Vec3 Rigidbody::factorLinear(const Vec3& v) const {
    const uint32_t c = def_.constraints;
    return {c & FreezePositionX ? 0 : v.x, c & FreezePositionY ? 0 : v.y, c & FreezePositionZ ? 0 : v.z};
}

Vec3 Rigidbody::factorAngular(const Vec3& w) const {
    const uint32_t c = def_.constraints;
    return {c & FreezeRotationX ? 0 : w.x, c & FreezeRotationY ? 0 : w.y, c & FreezeRotationZ ? 0 : w.z};
}

// --- settings

void Rigidbody::setMass(float kg) {
    if (!(kg > 0)) {
        log::warn("Rigidbody mass must be above 0 (got {}); kept {}", kg, def_.mass);
        return;
    }
    def_.mass = kg;
    // A dirty shape means a rebuild is due, which applies the settings itself. The same test
    // guards setUseGravity and setConstraints.
    if (body_ && !shapeDirty_) {
        applyMassAndFlags();
        body_->activate(true);
    }
}

void Rigidbody::setDrag(float perSecond) {
    def_.drag = std::max(0.0f, perSecond);
    // Bullet's factor depends on the step length, so the work is left to prepareStep, where 0
    // differs from any real dt.
    dampingDt_ = 0;
}

void Rigidbody::setAngularDrag(float perSecond) {
    def_.angularDrag = std::max(0.0f, perSecond);
    dampingDt_ = 0;
}

void Rigidbody::setMaxAngularVelocity(float radPerSecond) {
    def_.maxAngularVelocity = std::max(0.0f, radPerSecond);
}

void Rigidbody::setUseGravity(bool on) {
    def_.useGravity = on;
    if (body_ && !shapeDirty_) {
        applyMassAndFlags();
        body_->activate(true);
    }
}

void Rigidbody::setKinematic(bool on) {
    if (def_.isKinematic == on) return;
    def_.isKinematic = on;
    if (body_) markShapeDirty(); // Bullet keeps static and moving bodies apart: rejoin
}

void Rigidbody::setConstraints(uint32_t freezeBits) {
    def_.constraints = freezeBits & FreezeAll;
    if (body_ && !shapeDirty_) {
        // Needed for the gyroscopic flag, which depends on the rotation freezes.
        applyMassAndFlags();
        applyFactors();
        body_->setLinearVelocity(toBt(factorLinear(toVec(body_->getLinearVelocity()))));
        body_->setAngularVelocity(toBt(factorAngular(toVec(body_->getAngularVelocity()))));
    }
}

void Rigidbody::setSolverIterations(int iterations) {
    def_.solverIterations = std::max(0, iterations);
    if (!world_) return;
    for (ConfigurableJoint* j : world_->impl().joints)
        if (j->involves(this)) j->refreshIterations();
}

int Rigidbody::effectiveIterations() const {
    // A count of 0 means the body has none of its own: the world's applies, or 6, the
    // PhysicsWorldDef default, outside a world.
    return def_.solverIterations > 0 ? def_.solverIterations : (world_ ? world_->solverIterations() : 6);
}

// --- state

// An object moved since the last step (a teleport) is where its body will be: reading the
// body's old pose would let a movePosition from it undo the teleport.
bool Rigidbody::bodyPoseCurrent() const {
    return body_ && inWorld_ && object()->localToWorld() == written_;
}

Vec3 Rigidbody::position() const {
    return bodyPoseCurrent() ? toVec(body_->getWorldTransform().getOrigin()) : object()->position();
}

Quat Rigidbody::rotation() const {
    return bodyPoseCurrent() ? toQuat(body_->getWorldTransform().getRotation()) : object()->rotation();
}

Vec3 Rigidbody::velocity() const {
    return body_ ? toVec(body_->getLinearVelocity()) : Vec3{0, 0, 0};
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!body_ || def_.isKinematic) return;
    body_->setLinearVelocity(toBt(factorLinear(v)));
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? toVec(body_->getAngularVelocity()) : Vec3{0, 0, 0};
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!body_ || def_.isKinematic) return;
    Vec3 v = factorAngular(w);
    const float len = glm::length(v);
    // Scales the whole vector to keep its axis: with a maximum of 7, (0, 0, 14) is halved to (0,
    // 0, 7).
    if (len > def_.maxAngularVelocity && len > 0) v *= def_.maxAngularVelocity / len;
    body_->setAngularVelocity(toBt(v));
    body_->activate(true);
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    if (!body_) return {0, 0, 0};
    return toVec(body_->getVelocityInLocalPoint(toBt(worldPoint) - body_->getWorldTransform().getOrigin()));
}

// Only notes the target; a second call before the step replaces the first. At the step a kinematic
// body is carried there with a matching velocity, while a dynamic one is placed there and keeps
// the velocity it had.
void Rigidbody::movePosition(const Vec3& p) {
    movePos_ = p;
    hasMove_ = true;
}

void Rigidbody::moveRotation(const Quat& q) {
    moveRot_ = glm::normalize(q);
    hasMoveRotation_ = true;
}

void Rigidbody::queueVelocity(const Vec3& dv, const Vec3& dw) {
    dv_ += dv;
    dw_ += dw;
    hasQueued_ = true;
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    if (def_.isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        force_ += f;
        hasQueued_ = true;
        break;
    case ForceMode::Acceleration:
        // Multiplied by mass because prepareStep divides the sum by it: 3 m/s² on 2 kg is stored
        // as 6 N, and a step of 0.02 s adds 0.06 m/s.
        force_ += f * def_.mass;
        hasQueued_ = true;
        break;
    case ForceMode::Impulse:
        queueVelocity(f / def_.mass, {0, 0, 0});
        break;
    case ForceMode::VelocityChange:
        queueVelocity(f, {0, 0, 0});
        break;
    }
}

void Rigidbody::addRelativeForce(const Vec3& f, ForceMode mode) {
    addForce(rotation() * f, mode);
}

void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
    if (def_.isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        torque_ += t;
        hasQueued_ = true;
        break;
    case ForceMode::Impulse:
        // Uses the inertia at the time of the call, so without a body to read it from the impulse
        // is dropped. A plain torque is converted later, in prepareStep.
        if (body_) queueVelocity({0, 0, 0}, toVec(body_->getInvInertiaTensorWorld() * toBt(t)));
        break;
    case ForceMode::Acceleration:
        alpha_ += t; // rad/s², whatever the inertia
        hasQueued_ = true;
        break;
    case ForceMode::VelocityChange:
        queueVelocity({0, 0, 0}, t);
        break;
    }
}

void Rigidbody::addRelativeTorque(const Vec3& t, ForceMode mode) {
    addTorque(rotation() * t, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
    addForce(f, mode);
    // The lever arm runs from the body's position to the point: 10 N along z, applied 1 m out
    // along x, gives a torque of (0, -10, 0).
    addTorque(glm::cross(worldPoint - position(), f), mode);
}

void Rigidbody::addExplosionForce(float force, const Vec3& center, float radius, float upwards,
                                  ForceMode mode) {
    // Lowering the centre tilts the push upwards, and distance and falloff are measured from the
    // lowered point. Force 100 with radius 10 gives 60 at 4 m and 0 at 10 m; a radius of 0 or less
    // means full force at any range. A body right at that point is pushed straight up.
    const Vec3 from = center - Vec3{0, upwards, 0};
    Vec3 d = position() - from;
    const float dist = glm::length(d);
    if (radius > 0 && dist > radius) return;
    const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    d = dist > 1e-6f ? d / dist : kUp;
    addForce(d * (force * falloff), mode);
}

bool Rigidbody::isSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (body_ && !def_.isKinematic) body_->activate(true);
}

void Rigidbody::sleep() {
    if (!body_ || def_.isKinematic) return;
    // Cleared so that waking does not resume the old motion. A force or move queued before the
    // next step still wakes the body.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

// --- stepping

void Rigidbody::prepareStep(float dt) {
    // Requests made while the body is out of the world stay queued until a step finds it there.
    if (!inWorld_) return;
    btRigidBody& b = *body_;
    auto& w = world_->impl();
    // The pair filter reads the layer from the link, but Bullet asks it only when an overlap is
    // first found, so the proxy is refreshed to make it ask again.
    if (object()->layer() != link_.layer) {
        link_.layer = object()->layer();
        w.world.refreshBroadphaseProxy(&b);
    }
    const bool moved = object()->localToWorld() != written_;
    if (def_.isKinematic) {
        // Bullet reads the target from the motion state and sweeps the body there.
        if (hasMove_ || hasMoveRotation_ || moved) {
            // The half not asked for comes from the object, so movePosition alone keeps the
            // object's rotation.
            const Vec3 p = hasMove_ ? movePos_ : object()->position();
            const Quat q = hasMoveRotation_ ? moveRot_ : object()->rotation();
            motion_->setWorldTransform(toBt(p, q));
            // An object that was itself moved already has this pose; only a requested move has to
            // be written back.
            writeBack_ = hasMove_ || hasMoveRotation_;
        } else {
            // Aiming at the pose it already has gives the body zero velocity, ending the motion of
            // an earlier move.
            motion_->setWorldTransform(b.getWorldTransform());
        }
    } else {
        if (dampingDt_ != dt) applyDamping(dt);
        if (hasMove_ || hasMoveRotation_ || moved) {
            const Vec3 p = hasMove_ ? movePos_ : object()->position();
            const Quat q = hasMoveRotation_ ? moveRot_ : object()->rotation();
            const btTransform t = toBt(p, q);
            b.setWorldTransform(t);
            b.setInterpolationWorldTransform(t);
            b.activate(true);
            writeBack_ = hasMove_ || hasMoveRotation_;
        }
        if (hasQueued_) {
            // Impulses go in whole and forces are scaled by the step: 10 N on 2 kg over 0.02 s
            // adds 0.1 m/s. Torque and angular acceleration are treated likewise below.
            const Vec3 dv = dv_ + force_ * (dt / def_.mass);
            const Vec3 dw = dw_ + (toVec(b.getInvInertiaTensorWorld() * toBt(torque_)) + alpha_) * dt;
            b.setLinearVelocity(b.getLinearVelocity() + toBt(factorLinear(dv)));
            b.setAngularVelocity(b.getAngularVelocity() + toBt(factorAngular(dw)));
            b.activate(true);
        }
        if (def_.constraints) {
            b.setLinearVelocity(toBt(factorLinear(toVec(b.getLinearVelocity()))));
            b.setAngularVelocity(toBt(factorAngular(toVec(b.getAngularVelocity()))));
        }
        const float wl = b.getAngularVelocity().length();
        if (wl > def_.maxAngularVelocity && wl > 0)
            b.setAngularVelocity(b.getAngularVelocity() * (def_.maxAngularVelocity / wl));
    }
    hasMove_ = hasMoveRotation_ = hasQueued_ = false;
    force_ = torque_ = dv_ = dw_ = alpha_ = Vec3{0, 0, 0};
    // Read last, so it includes the queued changes but nothing from the coming step's contacts.
    preVelocity_ = toVec(b.getLinearVelocity());
}

void Rigidbody::finishStep() {
    if (!inWorld_) return;
    btRigidBody& b = *body_;
    if (def_.isKinematic) {
        if (writeBack_)
            object()->setPositionAndRotation(toVec(b.getWorldTransform().getOrigin()),
                                             toQuat(b.getWorldTransform().getRotation()));
        writeBack_ = false;
        written_ = object()->localToWorld();
        return;
    }
    writeBack_ = false;
    if (b.isActive()) {
        if (def_.constraints) {
            b.setLinearVelocity(toBt(factorLinear(toVec(b.getLinearVelocity()))));
            b.setAngularVelocity(toBt(factorAngular(toVec(b.getAngularVelocity()))));
        }
        // Contacts and joints may have pushed the spin over the limit during the step.
        const float wl = b.getAngularVelocity().length();
        if (wl > def_.maxAngularVelocity && wl > 0)
            b.setAngularVelocity(b.getAngularVelocity() * (def_.maxAngularVelocity / wl));
        const btTransform& t = b.getWorldTransform();
        object()->setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
    }
    // Read back from the object and not taken from the body's transform: the check for a move is
    // an exact comparison, and rounding on the way through the object would look like a teleport.
    written_ = object()->localToWorld();
}

} // namespace eng
