// Following: the damped chase of the follow goal, its frame-rate independence, the offset
// frames, and framing by distance.
#include <cmath>

#include "camera_fixture.h"

namespace eng::test {
namespace {

TEST(Damping, ClosesNinetyNinePercentOfAGapInOneDampingTime) {
    // Whole and split steps of a still goal land on the same value.
    EXPECT_NEAR(dampToward(10.0f, 0.0f, 0.0f, 0.5f, 0.5f), 0.1f, 1e-5f);
    float x = 10;
    for (int i = 0; i < 50; ++i)
        x = dampToward(x, 0, 0, 0.5f, 0.01f);
    EXPECT_NEAR(x, 0.1f, 1e-4f);
}

TEST(Damping, EdgeCases) {
    struct Case {
        float dampTime, dt, expected;
    } cases[] = {
        {0.0f, 0.016f, 4.0f}, // rigid: at the goal
        {1.0f, 0.0f, 10.0f},  // no time passed: unmoved
        {1.0f, -1.0f, 10.0f}, // negative time is no time
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(dampToward(10.0f, 4.0f, 4.0f, c.dampTime, c.dt), c.expected);
    EXPECT_FLOAT_EQ(dampFactor(0, 0.1f), 1);
    EXPECT_FLOAT_EQ(dampFactor(1, 0), 0);
}

// The target stands for 0.2 s (both runs start alike), runs at 5 m/s along x for a
// second, then stops; the camera follows with damping.
struct FollowRun {
    Vec3 midRun, atStop, settling, settled;
};

FollowRun runFollow(double dt) {
    CameraRig rig;
    SceneObject* t = rig.target("Player", {0, 0, 0});
    t->add<PathMover>()->path = [](double time) {
        return Vec3{5.0f * float(std::clamp(time - 0.2, 0.0, 1.0)), 0, 0};
    };
    VirtualCamera* v = rig.vcam("Vcam");
    v->follow = t;
    v->followOffset = {0, 5, -10};
    v->positionDamping = {0.6f, 0.6f, 0.6f};
    FollowRun r;
    rig.runUntil(0.7, dt);
    r.midRun = rig.cameraPosition();
    rig.runUntil(1.2, dt);
    r.atStop = rig.cameraPosition();
    rig.runUntil(1.7, dt);
    r.settling = rig.cameraPosition();
    rig.runUntil(4.2, dt);
    r.settled = rig.cameraPosition();
    return r;
}

TEST(Follow, ThirtyAndSixtyFramesPerSecondTakeTheSamePath) {
    const FollowRun slow = runFollow(1.0 / 30.0);
    const FollowRun fast = runFollow(1.0 / 60.0);
    // Lagging behind while the target moves, yet the same at both rates (a plain
    // per-frame lerp would differ by about 4 cm here).
    EXPECT_LT(slow.midRun.x, 2.5f - 0.3f);
    expectNear(slow.midRun, fast.midRun, 5e-4f);
    expectNear(slow.atStop, fast.atStop, 5e-4f);
    expectNear(slow.settling, fast.settling, 5e-4f);
    // Long after the target stopped: at target + offset.
    expectNear(slow.settled, {5, 5, -10}, 1e-3f);
    expectNear(fast.settled, {5, 5, -10}, 1e-3f);
}

TEST_F(CameraFixture, AStillGoalIsApproachedExponentiallyPerAxis) {
    SceneObject* t = target("Player", {0, 0, 0});
    VirtualCamera* v = vcam("Vcam");
    v->follow = t;
    v->followOffset = {0, 0, 0};
    v->positionDamping = {0, 1, 2}; // x rigid, y and z lagging
    frames(1, 1.0 / 60.0);          // first frame cuts to the goal
    t->setPosition({10, 10, 10});
    runUntil(1.0 + 1.0 / 60.0, 1.0 / 60.0);
    const Vec3 p = cameraPosition();
    EXPECT_FLOAT_EQ(p.x, 10);
    // The jump counts as motion during its frame, hence the loose tolerances.
    EXPECT_NEAR(p.y, 9.9f, 0.01f); // 99 % of the gap in one damping time
    EXPECT_NEAR(p.z, 9.0f, 0.03f); // half a damping time: 10 % of the gap left
}

TEST_F(CameraFixture, OffsetFramesFollowTheTargetAsAsked) {
    SceneObject* t = target("Player", {1, 0, 2});
    // Facing +x and pitched well down: local axes turn fully, heading ignores the pitch.
    t->setEuler({80, 90, 0});
    struct Case {
        FollowBinding binding;
        Vec3 expected;
    };
    const Vec3 headingOnly = Vec3{1, 0, 2} + Vec3{-10, 5, 0};
    const Vec3 local = Vec3{1, 0, 2} + t->rotation() * Vec3{0, 5, -10};
    const Case cases[] = {
        {FollowBinding::World, {1, 5, -8}},
        {FollowBinding::TargetHeading, headingOnly},
        {FollowBinding::TargetLocal, local},
    };
    VirtualCamera* v = vcam("Vcam");
    v->follow = t;
    v->followOffset = {0, 5, -10};
    for (const Case& c : cases) {
        v->binding = c.binding;
        v->snap();
        frames(1, 1.0 / 60.0);
        expectNear(cameraPosition(), c.expected, 1e-4f);
    }
}

TEST_F(CameraFixture, FramingSitsTheDistanceBackAlongTheAuthoredView) {
    SceneObject* t = target("Player", {3, 0, 4});
    VirtualCamera* v = vcam("Vcam");
    v->object()->setEuler({60, 0, 0}); // looking down at 60 degrees
    v->body = CameraBody::Framing;
    v->cameraDistance = 12;
    v->setTarget(t);
    frames(1, 1.0 / 60.0);
    const Vec3 fwd = v->object()->forward();
    expectNear(cameraPosition(), Vec3{3, 0, 4} - fwd * 12.0f, 1e-4f);
    EXPECT_GT(cameraPosition().y, 10); // above and behind
    // Zooming out moves the camera back along the same line.
    v->cameraDistance = 15;
    v->snap();
    frames(1, 1.0 / 60.0);
    EXPECT_NEAR(glm::length(cameraPosition() - Vec3{3, 0, 4}), 15, 1e-4f);
    EXPECT_GT(glm::dot(cameraObject->forward(), fwd), 0.9999f);
}

TEST_F(CameraFixture, ATeleportedTargetIsChasedUnlessSnapped) {
    SceneObject* t = target("Player", {0, 0, 0});
    VirtualCamera* v = vcam("Vcam");
    v->follow = t;
    v->followOffset = {0, 0, 0};
    frames(2, 1.0 / 60.0);
    t->setPosition({100, 0, 0});
    frames(1, 1.0 / 60.0);
    EXPECT_LT(cameraPosition().x, 50);
    t->setPosition({-100, 0, 0});
    v->snap();
    frames(1, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(cameraPosition().x, -100);
}

} // namespace
} // namespace eng::test
