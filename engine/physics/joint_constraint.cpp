#include "engine/physics/joint_constraint.h"

namespace eng::detail {

namespace {
// btRotationalLimitMotor2::m_currentLimit: both limits apply (lo < hi).
constexpr int kBothLimits = 4;
} // namespace

JointConstraint::JointConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                 const btTransform& frameB, const float& stepDt)
    : btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ), stepDt_(stepDt) {}

void JointConstraint::getInfo1(btConstraintInfo1* info) {
    btGeneric6DofSpring2Constraint::getInfo1(info);
    // The spin about any axis bounds how far an angle moves in a step: twice that, and a
    // little more, keeps the limit's rows in well before it is reached.
    const float spin = (getRigidBodyB().getAngularVelocity() - getRigidBodyA().getAngularVelocity()).length();
    const float margin = kLimitMargin + 2 * spin * stepDt_;
    for (int i = 0; i < 3; ++i) {
        btRotationalLimitMotor2& axis = m_angularLimits[i];
        if (axis.m_currentLimit != kBothLimits) continue;
        if (axis.m_currentPosition - axis.m_loLimit <= margin ||
            axis.m_hiLimit - axis.m_currentPosition <= margin)
            continue;
        axis.m_currentLimit = 0;
        info->m_numConstraintRows -= 2;
    }
}

} // namespace eng::detail
