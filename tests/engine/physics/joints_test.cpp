/*
 * Joins bodies to each other or to the world, steps the simulation and measures how well the
 * joints keep their promises. The tests cover locked, limited and driven axes, breaking under
 * load, losing the connected body and the effect of solver iterations. Where stretch is measured,
 * the reference is taken after one step and the worst value over the whole swing is kept, so a
 * brief slip cannot hide behind a good final pose. A joint given no connected body holds to the
 * world.
 */
#include "physics_fixture.h"

using namespace physics_test;

struct HoldCase {
    int iterations;
    float tolerance; // metres the weld may stretch while the pendulum swings
};

class LockedJointTest : public PhysicsFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LockedJointTest, HoldsTwoBodiesTogetherUnderGravity) {
    physics.setSolverIterations(GetParam().iterations);
    // A pendulum: the upper body swings on a hinge to the world, the lower one is welded to it.
    Rigidbody* upper = dynamicBox("Upper", {0, 5, 0}, {0.3f, 1, 0.3f});
    ConfigurableJointDef hinge;
    hinge.anchor = {0, 0.5f, 0};
    hinge.xMotion = hinge.yMotion = hinge.zMotion = JointMotion::Locked;
    // angularZMotion keeps its default, which leaves the swing about z open.
    hinge.angularXMotion = hinge.angularYMotion = JointMotion::Locked;
    upper->object()->add<ConfigurableJoint>(hinge);
    Rigidbody* lower = dynamicBox("Lower", {1.2f, 4.4f, 0}, {0.3f, 1, 0.3f}, RigidbodyDef{.mass = 3});
    // The anchor is in the lower body's space: (1.2 - 0.6, 4.4 + 0.6) puts the weld at (0.6, 5.0),
    // level with the upper body's centre.
    lower->object()->add<FixedJoint>(upper, Vec3{-0.6f, 0.6f, 0});
    step();
    const float d0 = glm::distance(upper->position(), lower->position());
    // The lower body's rotation as seen from the upper one. Swinging turns both together and
    // leaves this unchanged, so any difference later is the weld twisting.
    const Quat rel0 = glm::inverse(upper->rotation()) * lower->rotation();
    float worst = 0, lowest = lower->position().y;
    for (int i = 0; i < 200; ++i) {
        step();
        worst = std::max(worst, std::abs(glm::distance(upper->position(), lower->position()) - d0));
        lowest = std::min(lowest, lower->position().y);
    }
    EXPECT_LT(worst, GetParam().tolerance);
    const Quat rel = glm::inverse(upper->rotation()) * lower->rotation();
    // A quaternion and its negative are the same rotation, hence the abs. 0.9995 allows about 3.6
    // degrees of twist.
    EXPECT_GT(std::abs(glm::dot(rel, rel0)), 0.9995f);
    // Guards against an empty success: a pendulum that never moved would pass all the stretch
    // checks.
    EXPECT_LT(lowest, 4.0f); // it swung down (hanging straight, its centre is at 3.87)
    // The hinge keeps its anchor where it was.
    EXPECT_LT(glm::distance(upper->object()->transformPoint({0, 0.5f, 0}), Vec3(0, 5.5f, 0)),
              2 * GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Iterations, LockedJointTest,
                         ::testing::Values(HoldCase{6, 0.02f}, HoldCase{20, 0.004f}, HoldCase{128, 0.002f}));

TEST_F(PhysicsFixture, AngularDriveTurnsTheBodyToTheTargetRotation) {
    RigidbodyDef def;
    def.useGravity = false;
    Rigidbody* body = dynamicBox("Limb", {0, 2, 0}, {0.2f, 1, 0.2f}, def);
    ConfigurableJointDef j;
    j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
    j.angularDrive = {200, 20};
    auto* joint = body->object()->add<ConfigurableJoint>(j);
    step();
    const Quat target = eulerDegrees({30, 0, 20});
    // The target can be compared directly with the body's rotation below, because the body starts
    // unrotated and is joined to the world.
    joint->setTargetRotation(target);
    step(150);
    // 0.999 allows an error of about 5 degrees.
    EXPECT_GT(std::abs(glm::dot(body->rotation(), target)), 0.999f);
}

// A 1 x 2 m door hung by its edge, turning about z up to ±limit degrees.
void hangDoor(Rigidbody& door, float limit) {
    ConfigurableJointDef j;
    j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
    j.angularXMotion = j.angularYMotion = JointMotion::Locked;
    j.angularZMotion = JointMotion::Limited;
    j.angularZLimit = limit;
    // The door's upper left corner, so the centre hangs 0.5 m to the side of the hinge and 1 m
    // below it.
    j.anchor = {-0.5f, 1, 0};
    door.object()->add<ConfigurableJoint>(j);
}

TEST_F(PhysicsFixture, LimitedAxisStopsAtItsLimit) {
    Rigidbody* body = dynamicBox("Door", {0, 2, 0}, {1, 2, 0.1f});
    hangDoor(*body, 20);
    // Left free, the door would come to rest at atan(0.5 / 1), about 26.6 degrees. That lies
    // beyond the limit of 20, so gravity holds it against the stop.
    step(100); // gravity swings it about z, up to the limit
    const float angle = glm::degrees(glm::angle(body->rotation()));
    EXPECT_NEAR(angle, 20.0f, 1.5f);
}

class LimitSpeedTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

// However fast a limited axis swings into its stop, and from however far inside its range,
// it stops there.
TEST_P(LimitSpeedTest, SwingIntoTheLimitStopsAtIt) {
    // Gravity would pull the door back toward 26.6 degrees and away from the 40 degree stop.
    physics.setGravity({0, 0, 0});
    Rigidbody* door =
        dynamicBox("Door", {0, 2, 0}, {1, 2, 0.1f}, RigidbodyDef{.angularDrag = 0, .maxAngularVelocity = 50});
    // No drag, and a speed cap above the fastest case of 30 rad/s, so the door reaches the stop at
    // the speed it was given.
    hangDoor(*door, 40);
    step();
    const float spin = GetParam();
    door->setAngularVelocity({0, 0, spin});
    // The centre's velocity is spin x r with r = (0.5, -1, 0) from the hinge, which gives (1, 0.5,
    // 0) * spin. Setting only the spin would contradict the locked anchor and the solver would
    // change the speed.
    door->setVelocity(Vec3(1, 0.5f, 0) * spin); // turning about the hinge
    float widest = 0;
    for (int i = 0; i < 150; ++i) {
        step();
        widest = std::max(widest, glm::degrees(glm::angle(door->rotation())));
    }
    // The widest angle catches an overshoot that was later corrected. The final angle catches a
    // door that bounced back off the stop.
    EXPECT_LT(widest, 41.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(door->rotation())), 40.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Spins, LimitSpeedTest, ::testing::Values(0.5f, 3.0f, 12.0f, 30.0f)); // rad/s

TEST_F(PhysicsFixture, JointBreaksUnderLoadAndTellsItsObject) {
    Rigidbody* body = dynamicBox("Hanging", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, RigidbodyDef{.mass = 10});
    ConfigurableJointDef j = fixedJointDef(nullptr);
    j.breakForce = 50; // 10 kg weighs ~98 N
    // The Ref lets the test see that the joint is gone after breaking, without touching freed
    // memory.
    Ref<ConfigurableJoint> joint(body->object()->add<ConfigurableJoint>(j));
    auto* log = body->object()->add<EventLog>();
    step(5);
    EXPECT_EQ(log->count("joint-break"), 1);
    EXPECT_FALSE(joint);
    step(20);
    EXPECT_LT(body->position().y, 1.5f);
}

TEST_F(PhysicsFixture, StrongJointHoldsAndDestroyingTheOtherBodyLetsGo) {
    Rigidbody* anchorBody =
        dynamicBox("Anchor", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, RigidbodyDef{.isKinematic = true});
    Rigidbody* hand = dynamicBox("Hand", {0, 2, 0}, {0.3f, 0.3f, 0.3f});
    auto* joint = hand->object()->add<FixedJoint>(anchorBody);
    step(30);
    EXPECT_TRUE(joint->isConnected());
    EXPECT_NEAR(hand->position().y, 2.0f, 0.01f);
    destroy(anchorBody->object());
    step(30);
    // Losing the other body leaves the joint component in place but disconnected, unlike a break,
    // which removes it.
    EXPECT_FALSE(joint->isConnected());
    EXPECT_LT(hand->position().y, 1.0f);
}

TEST_F(PhysicsFixture, PerBodySolverIterationsReachItsJoints) {
    Rigidbody* a = dynamicBox("A", {0, 3, 0});
    a->object()->add<FixedJoint>(nullptr);
    step();
    a->setSolverIterations(60);
    // The body's own setting decides here. Body b sets none and so takes the world's 128.
    EXPECT_EQ(a->effectiveIterations(), 60);
    physics.setSolverIterations(128);
    Rigidbody* b = dynamicBox("B", {3, 3, 0});
    EXPECT_EQ(b->effectiveIterations(), 128);
    step(5);
    EXPECT_NEAR(a->position().y, 3.0f, 0.01f);
}

// A pendulum at x: an upper box on a hinge to the world, a lower one welded to it.
struct Pendulum {
    Rigidbody* upper;
    Rigidbody* lower;
};
// Same shape as the pendulum in LockedJointTest, shifted along x so that several can swing in one
// scene without touching.
Pendulum pendulum(PhysicsFixture& f, float x) {
    Rigidbody* upper = f.dynamicBox("Upper", {x, 5, 0}, {0.3f, 1, 0.3f});
    ConfigurableJointDef hinge;
    hinge.anchor = {0, 0.5f, 0};
    hinge.xMotion = hinge.yMotion = hinge.zMotion = JointMotion::Locked;
    hinge.angularXMotion = hinge.angularYMotion = JointMotion::Locked;
    upper->object()->add<ConfigurableJoint>(hinge);
    Rigidbody* lower = f.dynamicBox("Lower", {x + 1.2f, 4.4f, 0}, {0.3f, 1, 0.3f}, RigidbodyDef{.mass = 3});
    lower->object()->add<FixedJoint>(upper, Vec3{-0.6f, 0.6f, 0});
    return {upper, lower};
}

TEST_F(PhysicsFixture, ABodysOwnPassesReachItsWholeIslandAndNoOther) {
    // Two passes are too few to hold the weld well, which makes the lone pendulum's stretch
    // visible.
    physics.setSolverIterations(2);
    const Pendulum lone = pendulum(*this, 0);
    const Pendulum helped = pendulum(*this, 10);
    // A small weight with many passes of its own, welded under the second pendulum only.
    Rigidbody* weight = dynamicBox("Weight", {11.2f, 3.7f, 0}, {0.2f, 0.2f, 0.2f},
                                   RigidbodyDef{.mass = 0.1f, .solverIterations = 60});
    // The weld chain weight, lower, upper makes one island, so the weight's 60 passes should serve
    // all its joints. At 0.1 kg it adds little load of its own.
    weight->object()->add<FixedJoint>(helped.lower);
    step();
    auto stretch = [](const Pendulum& p, float d0) {
        return std::abs(glm::distance(p.upper->position(), p.lower->position()) - d0);
    };
    // Both pendulums are built alike, so one reference distance serves for both.
    const float d0 = glm::distance(lone.upper->position(), lone.lower->position());
    float loneWorst = 0, helpedWorst = 0;
    for (int i = 0; i < 200; ++i) {
        step();
        loneWorst = std::max(loneWorst, stretch(lone, d0));
        helpedWorst = std::max(helpedWorst, stretch(helped, d0));
    }
    EXPECT_LT(helpedWorst, 0.004f);
    // The lower bound matters as much as the upper: if the 60 passes reached every island, the
    // lone pendulum would hold too and this would fail.
    EXPECT_GT(loneWorst, 0.01f);
}

TEST_F(PhysicsFixture, TemplateCloneKeepsAuthoredPhysicsAndJoinsTheWorld) {
    // The template is a plain local object outside the scene. Only its clones are placed in the
    // world.
    SceneObject tmpl("Crate");
    tmpl.add<BoxCollider>(Vec3{1, 1, 1});
    tmpl.add<Rigidbody>(RigidbodyDef{.mass = 4, .drag = 0.5f});
    floor();
    SceneObject* a = scene->instantiate(tmpl, {0, 2, 0}, Quat{1, 0, 0, 0});
    SceneObject* b = scene->instantiate(tmpl, {3, 2, 0}, Quat{1, 0, 0, 0});
    step(100);
    EXPECT_EQ(a->get<Rigidbody>()->mass(), 4.0f);
    // Resting at 0.5 takes both a working collider and a working body, so it shows that each clone
    // has joined the simulation.
    EXPECT_NEAR(a->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b->position().y, 0.5f, 0.02f);
}
