/*
 * Pins down the conventions of the math helpers: axis directions, Euler order and transform order.
 * Rotations are compared by what they do to a vector, because one rotation can be written as
 * several Euler triples and as two quaternions of opposite sign.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"

using namespace eng;

namespace {
void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Math, PositiveYawTurnsForwardTowardRight) {
    expectNear(eulerDegrees({0, 90, 0}) * kForward, kRight);
}

TEST(Math, EulerAppliesZThenXThenY) {
    const Quat q = eulerDegrees({30, 40, 50});
    // In a quaternion product the rightmost factor acts first: z by 50, then x by 30, then y by
    // 40.
    const Quat manual =
        angleAxisDegrees(40, kUp) * angleAxisDegrees(30, kRight) * angleAxisDegrees(50, kForward);
    expectNear(q * Vec3(1, 2, 3), manual * Vec3(1, 2, 3));
}

TEST(Math, EulerRoundTrips) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {300, 45, 10}, {0, 0, 0}};
    for (const Vec3& e : cases) {
        const Quat back = eulerDegrees(toEulerDegrees(eulerDegrees(e)));
        expectNear(back * Vec3(0.3f, 0.5f, 0.8f), eulerDegrees(e) * Vec3(0.3f, 0.5f, 0.8f));
    }
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    const Vec3 dir = glm::normalize(Vec3(1, 0, 1));
    const Quat q = lookRotation(dir);
    expectNear(q * kForward, dir);
    // Up stays exactly up only because this direction is level.
    expectNear(q * kUp, kUp);
    // Straight up still gives a valid rotation.
    expectNear(lookRotation(kUp) * kForward, kUp);
}

TEST(Math, TrsScalesThenTurnsThenMoves) {
    const Quat q = eulerDegrees({0, 90, 0});
    const Mat4 m = trs({1, 2, 3}, q, {2, 1, 1});
    // (1, 0, 0) scaled to (2, 0, 0), turned to (0, 0, -2), moved.
    expectNear(Vec3(m * Vec4(1, 0, 0, 1)), Vec3(1, 2, 1));
    // Scale leaves z at 1, the turn gives (1, 0, 0), and the move gives (2, 2, 3).
    expectNear(Vec3(m * Vec4(0, 0, 1, 1)), Vec3(2, 2, 3));
}
