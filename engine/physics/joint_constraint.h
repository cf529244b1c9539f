#pragma once
// Inside the physics world: the six-axis constraint behind a ConfigurableJoint. Bullet's
// version gives every limited axis two solver rows in every step, wherever the joint
// stands; this one leaves them out while the axis is clear of both limits by more than it
// can turn in a step, so a ragdoll's joints cost rows only where they bend to a stop.
#include <btBulletDynamicsCommon.h>

namespace eng::detail {

class JointConstraint : public btGeneric6DofSpring2Constraint {
  public:
    // stepDt: the world's current step (seconds), read at every step.
    JointConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB,
                    const float& stepDt);

    void getInfo1(btConstraintInfo1* info) override;

    // Radians an axis must stay clear of its limits, beyond what it turns in two steps,
    // for its rows to be left out.
    static constexpr float kLimitMargin = 0.05f;

  private:
    const float& stepDt_;
};

} // namespace eng::detail
