#pragma once
// A six-degree-of-freedom joint between this object's Rigidbody and a connected body (or
// the world). Each of the three linear and three angular axes of the joint frame is
// locked, limited or free. An angular drive pulls this body toward targetRotation, and a
// linear drive toward targetPosition, as springs with damping: the muscles of an active
// ragdoll. A joint pushed past its break force or torque breaks: listeners on its object
// hear onJointBreak and the joint is destroyed.
//
// The joint frame: x along axis, y along secondaryAxis (made orthogonal), z = x × y, all
// in this object's space at anchor. targetRotation is this body's joint frame relative to
// the connected body's joint frame, measured from their pose when the joint was made
// (identity holds that pose).
#include <memory>

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"

class btGeneric6DofSpring2Constraint;
struct btJointFeedback;

namespace eng {

class PhysicsWorld;

enum class JointMotion { Locked, Limited, Free };

struct JointDrive {
    float spring = 0; // angular: N·m per radian; linear: N per metre
    float damper = 0; // angular: N·m per rad/s; linear: N per m/s
    bool operator==(const JointDrive&) const = default;
};

struct ConfigurableJointDef {
    Ref<Rigidbody> connectedBody;             // null: the world
    Vec3 anchor{0, 0, 0};                     // metres, this object's space
    Vec3 connectedAnchor{0, 0, 0};            // metres, the connected object's space (world without one)
    bool autoConfigureConnectedAnchor = true; // the connected anchor is where anchor is at creation
    Vec3 axis{1, 0, 0};
    Vec3 secondaryAxis{0, 1, 0};
    JointMotion xMotion = JointMotion::Free, yMotion = JointMotion::Free, zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free, angularYMotion = JointMotion::Free,
                angularZMotion = JointMotion::Free;
    float linearLimit = 0;       // metres, each limited linear axis moves within ±linearLimit
    float lowAngularXLimit = 0;  // degrees
    float highAngularXLimit = 0; // degrees
    float angularYLimit = 0;     // degrees, ±, below 90
    float angularZLimit = 0;     // degrees, ±
    JointDrive angularDrive;     // on all three angular axes
    Quat targetRotation{1, 0, 0, 0};
    JointDrive linearDrive;                // on all three linear axes
    Vec3 targetPosition{0, 0, 0};          // metres, joint frame
    float breakForce = kInfiniteDistance;  // N
    float breakTorque = kInfiniteDistance; // N·m
    bool enableCollision = false;          // the two bodies touch each other
};

// Every axis locked: holds the two bodies as they are (grabbing, welding).
ConfigurableJointDef fixedJointDef(Rigidbody* connected, const Vec3& anchor = {0, 0, 0});

class ConfigurableJoint : public ComponentOf<ConfigurableJoint> {
  public:
    explicit ConfigurableJoint(const ConfigurableJointDef& def = {});
    ConfigurableJoint(const ConfigurableJoint& other);
    ~ConfigurableJoint() override;

    const ConfigurableJointDef& def() const { return def_; }
    // Rebuilds the joint; the rest pose becomes the current pose.
    void setDef(const ConfigurableJointDef& def);
    Rigidbody* connectedBody() const { return def_.connectedBody.get(); }
    void setConnectedBody(Rigidbody* body);

    // Cheap: no rebuild. Call every step if needed.
    void setTargetRotation(const Quat& q);
    const Quat& targetRotation() const { return def_.targetRotation; }
    void setAngularDrive(const JointDrive& d);
    void setTargetPosition(const Vec3& p);
    void setLinearDrive(const JointDrive& d);
    void setBreakForce(float newtons);
    void setBreakTorque(float newtonMetres);

    // Force and torque the joint applied to this body in the last step (N, N·m, world),
    // measured only when a break force or torque is set.
    Vec3 currentForce() const { return force_; }
    Vec3 currentTorque() const { return torque_; }
    bool isConnected() const { return constraint_ != nullptr; }
    bool broken() const { return broken_; }

    // --- used by the physics module
    void resolve(); // makes the Bullet constraint when both bodies are in the world
    void release(); // removes it
    void dropWorld();
    bool checkBreak(float dt, float& force); // after a step: true when it broke
    void refreshIterations();
    bool involves(const Rigidbody* body) const;
    Rigidbody* ownBody() const { return own_; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void applyLimits();
    void applyDrives();
    void applyTargets();

    ConfigurableJointDef def_;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* own_ = nullptr;
    Rigidbody* other_ = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    std::unique_ptr<btJointFeedback> feedback_;
    Vec3 connectedAnchorResolved_{0, 0, 0};
    Quat restRelative_{1, 0, 0, 0}; // connected frame in the connected body's frame at creation
    bool haveRest_ = false;
    bool wantsBody_ = false; // a connected body was named: wait for it rather than pin to the world
    bool broken_ = false;
    Vec3 force_{0, 0, 0}, torque_{0, 0, 0};
};

// A joint with every axis locked.
class FixedJoint : public ConfigurableJoint {
  public:
    explicit FixedJoint(Rigidbody* connected = nullptr, const Vec3& anchor = {0, 0, 0})
        : ConfigurableJoint(fixedJointDef(connected, anchor)) {}
    std::unique_ptr<Component> clone() const override { return std::make_unique<FixedJoint>(*this); }
};

} // namespace eng
