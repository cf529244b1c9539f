#include "engine/physics/joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/joint_constraint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"

namespace eng {

using detail::toBt;
using detail::toQuat;
using detail::toVec;

namespace {

// Limits and locked axes correct their error this strongly per step (Bullet's default 0.2
// lets a locked joint sag visibly under load).
constexpr float kStopErp = 0.8f;
constexpr float kMaxSwingY = 89.0f; // degrees: the Euler decomposition breaks at 90

// Angles of R = Rx Ry Rz, the decomposition the six-axis constraint measures with.
btVector3 eulerXYZ(const Quat& q) {
    const btMatrix3x3 m(toBt(glm::normalize(q)));
    const float sy = std::clamp(static_cast<float>(m[0][2]), -1.0f, 1.0f);
    return {std::atan2(-m[1][2], m[2][2]), std::asin(sy), std::atan2(-m[0][1], m[0][0])};
}

btTransform bodyPose(const Rigidbody& b) {
    return b.bullet()->getWorldTransform();
}

} // namespace

ConfigurableJointDef fixedJointDef(Rigidbody* connected, const Vec3& anchor) {
    ConfigurableJointDef d;
    d.connectedBody = connected;
    d.anchor = anchor;
    d.xMotion = d.yMotion = d.zMotion = JointMotion::Locked;
    d.angularXMotion = d.angularYMotion = d.angularZMotion = JointMotion::Locked;
    return d;
}

ConfigurableJoint::ConfigurableJoint(const ConfigurableJointDef& def)
    : def_(def), wantsBody_(def.connectedBody.get() != nullptr) {}

ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& o)
    : ComponentOf<ConfigurableJoint>(o), def_(o.def_), wantsBody_(o.wantsBody_) {}

ConfigurableJoint::~ConfigurableJoint() {
    if (world_) onDisable();
}

void ConfigurableJoint::onEnable() {
    world_ = PhysicsWorld::of(engine());
    if (!world_) {
        log::warn("Joint on '{}' has no physics world to join", object()->name());
        return;
    }
    auto& w = world_->impl();
    w.joints.push_back(this);
    w.pendingJoints = true;
}

void ConfigurableJoint::onDisable() {
    if (!world_) return;
    release();
    auto& w = world_->impl();
    w.joints.erase(std::remove(w.joints.begin(), w.joints.end(), this), w.joints.end());
    world_ = nullptr;
}

void ConfigurableJoint::dropWorld() {
    release();
    world_ = nullptr;
}

bool ConfigurableJoint::involves(const Rigidbody* body) const {
    return body && constraint_ && (own_ == body || other_ == body);
}

void ConfigurableJoint::release() {
    if (!constraint_) return;
    world_->impl().world.removeConstraint(constraint_.get());
    constraint_.reset();
    feedback_.reset();
    own_ = other_ = nullptr;
}

void ConfigurableJoint::setDef(const ConfigurableJointDef& def) {
    def_ = def;
    wantsBody_ = def.connectedBody.get() != nullptr;
    haveRest_ = false;
    broken_ = false;
    release();
    if (world_) world_->impl().pendingJoints = true;
}

void ConfigurableJoint::setConnectedBody(Rigidbody* body) {
    ConfigurableJointDef d = def_;
    d.connectedBody = body;
    setDef(d);
}

void ConfigurableJoint::resolve() {
    if (constraint_ || broken_ || !world_ || !isActiveAndEnabled()) return;
    Rigidbody* own = object()->get<Rigidbody>();
    if (!own || !own->isActiveAndEnabled()) return;
    if (!own->inWorld()) return;
    Rigidbody* other = def_.connectedBody.get();
    if (wantsBody_ && (!other || !other->inWorld() || !other->isActiveAndEnabled())) return;
    if (other == own) {
        log::warn("Joint on '{}' is connected to its own body; ignored", object()->name());
        return;
    }
    // This body's joint frame: anchor and axes in the object's space.
    const SceneObject* o = object();
    const Quat ownRot = o->rotation();
    const Vec3 x = glm::length(def_.axis) > 0 ? glm::normalize(def_.axis) : kRight;
    Vec3 y = def_.secondaryAxis - x * glm::dot(def_.secondaryAxis, x);
    y = glm::length(y) > 1e-6f ? glm::normalize(y)
                               : (std::abs(x.y) < 0.9f ? glm::normalize(kUp - x * x.y) : kForward);
    const Vec3 z = glm::cross(x, y);
    const Quat axes = glm::quat_cast(glm::mat3(x, y, z));
    const Vec3 anchorInBody = glm::inverse(ownRot) * (o->transformPoint(def_.anchor) - o->position());
    const btTransform frameB = toBt(anchorInBody, axes);
    const btTransform worldB = bodyPose(*own) * frameB;

    if (!haveRest_) {
        // The rest pose is the pose now; the connected frame is kept so a re-made joint holds it.
        btTransform frameA = other ? bodyPose(*other).inverse() * worldB : worldB;
        if (!def_.autoConfigureConnectedAnchor) {
            if (other) {
                const SceneObject* co = other->object();
                frameA.setOrigin(toBt(glm::inverse(co->rotation()) *
                                      (co->transformPoint(def_.connectedAnchor) - co->position())));
            } else {
                frameA.setOrigin(toBt(def_.connectedAnchor));
            }
        }
        connectedAnchorResolved_ = toVec(frameA.getOrigin());
        restRelative_ = toQuat(frameA.getRotation());
        haveRest_ = true;
    }
    const btTransform frameA = toBt(connectedAnchorResolved_, restRelative_);
    btRigidBody& a = other ? *other->bullet() : btTypedConstraint::getFixedBody();
    constraint_ =
        std::make_unique<detail::JointConstraint>(a, *own->bullet(), frameA, frameB, world_->impl().lastDt);
    own_ = own;
    other_ = other;
    for (int i = 0; i < 6; ++i)
        constraint_->setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, i);
    applyLimits();
    applyDrives();
    applyTargets();
    if (std::isfinite(def_.breakForce) || std::isfinite(def_.breakTorque)) {
        feedback_ = std::make_unique<btJointFeedback>();
        constraint_->setJointFeedback(feedback_.get());
        constraint_->enableFeedback(true);
    }
    refreshIterations();
    world_->impl().world.addConstraint(constraint_.get(), !def_.enableCollision);
    own->bullet()->activate(true);
    if (other) other->bullet()->activate(true);
}

void ConfigurableJoint::applyLimits() {
    auto limit = [this](int axis, JointMotion m, float lo, float hi) {
        switch (m) {
        case JointMotion::Locked:
            constraint_->setLimit(axis, 0, 0);
            break;
        case JointMotion::Free:
            constraint_->setLimit(axis, 1, -1);
            break;
        case JointMotion::Limited:
            constraint_->setLimit(axis, std::min(lo, hi), std::max(lo, hi));
            break;
        }
    };
    const float l = std::abs(def_.linearLimit);
    limit(0, def_.xMotion, -l, l);
    limit(1, def_.yMotion, -l, l);
    limit(2, def_.zMotion, -l, l);
    limit(3, def_.angularXMotion, glm::radians(def_.lowAngularXLimit), glm::radians(def_.highAngularXLimit));
    const float ay = glm::radians(std::min(std::abs(def_.angularYLimit), kMaxSwingY));
    limit(4, def_.angularYMotion, -ay, ay);
    const float az = glm::radians(std::abs(def_.angularZLimit));
    limit(5, def_.angularZMotion, -az, az);
}

void ConfigurableJoint::applyDrives() {
    auto drive = [this](int axis, const JointDrive& d) {
        const bool on = d.spring > 0 || d.damper > 0;
        constraint_->enableSpring(axis, on);
        if (!on) return;
        constraint_->setStiffness(axis, std::max(0.0f, d.spring), true);
        constraint_->setDamping(axis, std::max(0.0f, d.damper), true);
    };
    for (int i = 0; i < 3; ++i)
        drive(i, def_.linearDrive);
    for (int i = 3; i < 6; ++i)
        drive(i, def_.angularDrive);
}

void ConfigurableJoint::applyTargets() {
    // The constraint measures the connected frame as seen from this body's frame.
    const btVector3 e = eulerXYZ(glm::inverse(def_.targetRotation));
    for (int i = 0; i < 3; ++i) {
        constraint_->setEquilibriumPoint(i, def_.targetPosition[i]);
        constraint_->setEquilibriumPoint(3 + i, e[i]);
    }
}

void ConfigurableJoint::setTargetRotation(const Quat& q) {
    def_.targetRotation = q;
    if (!constraint_) return;
    applyTargets();
    own_->wakeUp();
}

void ConfigurableJoint::setAngularDrive(const JointDrive& d) {
    def_.angularDrive = d;
    if (!constraint_) return;
    applyDrives();
    own_->wakeUp();
}

void ConfigurableJoint::setTargetPosition(const Vec3& p) {
    def_.targetPosition = p;
    if (!constraint_) return;
    applyTargets();
    own_->wakeUp();
}

void ConfigurableJoint::setLinearDrive(const JointDrive& d) {
    def_.linearDrive = d;
    if (!constraint_) return;
    applyDrives();
    own_->wakeUp();
}

void ConfigurableJoint::setBreakForce(float newtons) {
    ConfigurableJointDef d = def_;
    d.breakForce = newtons;
    const bool rest = haveRest_;
    setDef(d);
    haveRest_ = rest; // keep holding the original pose
}

void ConfigurableJoint::setBreakTorque(float newtonMetres) {
    ConfigurableJointDef d = def_;
    d.breakTorque = newtonMetres;
    const bool rest = haveRest_;
    setDef(d);
    haveRest_ = rest;
}

void ConfigurableJoint::refreshIterations() {
    if (!constraint_) return;
    const int n = std::max(own_ ? own_->solverIterations() : 0, other_ ? other_->solverIterations() : 0);
    constraint_->setOverrideNumSolverIterations(n > 0 ? n : -1);
}

bool ConfigurableJoint::checkBreak(float, float& force) {
    if (!constraint_ || !feedback_) return false;
    force_ = toVec(feedback_->m_appliedForceBodyB);
    torque_ = toVec(feedback_->m_appliedTorqueBodyB);
    const float f = glm::length(force_), t = glm::length(torque_);
    if (f <= def_.breakForce && t <= def_.breakTorque) return false;
    force = f;
    release();
    broken_ = true;
    return true;
}

} // namespace eng
