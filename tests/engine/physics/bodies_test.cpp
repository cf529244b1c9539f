/*
 * Builds small scenes, advances the engine and compares positions, velocities and ray hits with
 * values worked out by hand. Forces, torques and kinematic targets are set first and take effect
 * at the next step, so a test has to step before it reads the outcome. The expected numbers rest
 * on a fixed step of 0.02 s. The determinism test stands apart from the fixture: it builds an
 * engine of its own for each of two runs and compares their final poses.
 */
#include <cstring>

#include "physics_fixture.h"

using namespace physics_test;

TEST_F(PhysicsFixture, BodyFallsAndRestsOnTheFloor) {
    floor();
    Rigidbody* box = dynamicBox("Box", {0, 3, 0});
    // Falling 2.5 m takes about 0.7 s, so 150 steps of 0.02 s leave more than 2 s to settle.
    step(150);
    EXPECT_NEAR(box->object()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsFixture, OneStepPerFixedStepAndNoneAtTimeScaleZero) {
    Rigidbody* box = dynamicBox("Box", {0, 10, 0});
    box->setVelocity({1, 0, 0});
    step();
    EXPECT_EQ(physics.stepCount(), 1);
    const Vec3 p = box->object()->position();
    // One step of 0.02 s: semi-implicit Euler moves x by v dt exactly.
    EXPECT_NEAR(p.x, 0.02f, 1e-5f);
    // Gravity changes the velocity first, to -0.1962 m/s, and the new velocity then moves the body
    // by -0.003924 m. Using the old velocity would leave y at 10.
    EXPECT_NEAR(p.y, 10.0f - 9.81f * 0.02f * 0.02f, 1e-5f);

    engine.time().timeScale = 0;
    // Half a second of frames adds no scaled time, so no fixed step comes due and the position
    // must stay exactly equal.
    for (int i = 0; i < 30; ++i)
        engine.tick(1.0f / 60.0f);
    EXPECT_EQ(physics.stepCount(), 1);
    EXPECT_EQ(box->object()->position(), p);

    engine.time().timeScale = 1;
    step();
    EXPECT_EQ(physics.stepCount(), 2);
    EXPECT_GT(box->object()->position().x, p.x);
}

TEST_F(PhysicsFixture, KinematicMovePositionArrivesAtTheNextStep) {
    RigidbodyDef def;
    def.isKinematic = true;
    Rigidbody* body = dynamicBox("Mover", {0, 1, 0}, {1, 1, 1}, def);
    step();
    body->movePosition({2, 1, 0});
    body->moveRotation(angleAxisDegrees(90, kUp));
    EXPECT_EQ(body->object()->position(), Vec3(0, 1, 0)); // not before the step
    engine.tick(0.001f);                                  // a frame without a fixed step
    EXPECT_EQ(body->object()->position(), Vec3(0, 1, 0));
    // 0.001 + 0.019 adds up to one fixed step of 0.02 s, and the move happens in this frame.
    engine.tick(0.019f);
    EXPECT_NEAR(glm::distance(body->object()->position(), Vec3(2, 1, 0)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
    // -1.
    EXPECT_NEAR(std::abs(glm::dot(body->object()->rotation(), angleAxisDegrees(90, kUp))), 1.0f, 1e-5f);
    // It swept there: it had a velocity for the step.
    EXPECT_NEAR(body->velocity().x, 2.0f / 0.02f, 0.5f);
}

TEST_F(PhysicsFixture, KinematicBodyPushesDynamicOne) {
    floor();
    RigidbodyDef kin;
    kin.isKinematic = true;
    Rigidbody* pusher = dynamicBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, kin);
    Rigidbody* box = dynamicBox("Box", {0, 0.5f, 0});
    for (int i = 0; i < 60; ++i) {
        // Each target is 0.05 m beyond the place reached in the last step. Over 60 steps the
        // pusher goes from x = -2 to x = 1, straight through where the box started.
        pusher->movePosition(pusher->position() + Vec3(0.05f, 0, 0));
        step();
    }
    EXPECT_GT(box->object()->position().x, 0.5f);
}

struct FreezeCase {
    const char* name;
    // Bit flags, combined with | to freeze several axes at once.
    uint32_t constraints;
};

class FreezeTest : public PhysicsFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesHoldUnderForcesAndContacts) {
    floor();
    RigidbodyDef def;
    def.constraints = GetParam().constraints;
    Rigidbody* body = dynamicBox("Body", {0, 2, 0}, {1, 1, 1}, def);
    const Vec3 p0 = body->object()->position();
    const Quat q0 = body->object()->rotation();
    for (int i = 0; i < 100; ++i) {
        // The force acts away from the centre, so it turns the body as well as pushing it, on top
        // of the separate torque.
        body->addForceAtPosition({30, 5, 20}, body->position() + Vec3(0.4f, 0.5f, -0.3f));
        body->addTorque({3, 4, 5});
        step();
    }
    const Vec3 p = body->object()->position();
    // The rotation since the start, without the starting rotation itself.
    const Vec3 e = toEulerDegrees(glm::inverse(q0) * body->object()->rotation());
    const uint32_t c = def.constraints;
    if (c & FreezePositionX) {
        // Exact, with no tolerance: a frozen position may not drift even by rounding. The angles
        // below get a small tolerance, as they pass through a quaternion product and a conversion.
        EXPECT_EQ(p.x, p0.x);
    }
    if (c & FreezePositionY) {
        EXPECT_EQ(p.y, p0.y);
    }
    if (c & FreezePositionZ) {
        EXPECT_EQ(p.z, p0.z);
    }
    // Compared with the whole mask, because a plain & would also be true for the upright case,
    // which freezes only two of the axes.
    if ((c & FreezeRotation) == FreezeRotation) {
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_NEAR(e.y, 0, 1e-3f);
        EXPECT_NEAR(e.z, 0, 1e-3f);
    }
    if (c == (FreezeRotationX | FreezeRotationZ)) {
        // Upright: only turns about y.
        EXPECT_NEAR(glm::dot(body->object()->up(), kUp), 1.0f, 1e-5f);
        // The axis left free must really turn, or a body with all its rotation frozen would pass
        // as well.
        EXPECT_GT(std::abs(body->angularVelocity().y), 0.1f);
    }
    if (!(c & FreezePositionX)) {
        EXPECT_GT(p.x, p0.x + 1.0f); // the free axes still move
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, FreezeTest,
                         ::testing::Values(FreezeCase{"PositionY", FreezePositionY},
                                           FreezeCase{"PositionXZ", FreezePositionX | FreezePositionZ},
                                           FreezeCase{"Rotation", FreezeRotation},
                                           FreezeCase{"Upright", FreezeRotationX | FreezeRotationZ},
                                           FreezeCase{"All", FreezeAll}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsFixture, ForceModesGiveTheirVelocityChanges) {
    RigidbodyDef def;
    def.mass = 2;
    // Without gravity or angular drag, the pushes are what changes the velocities measured here.
    def.useGravity = false;
    def.angularDrag = 0;
    Rigidbody* b = dynamicSphere("Ball", {0, 0, 0}, 0.5f, def);
    step();
    // For a mass of 2 and a step of 0.02 s, a push of 10 gives 0.1 m/s as Force, 0.2 as
    // Acceleration, 5 as Impulse and 10 as VelocityChange. The first two depend on the step
    // length, and Force and Impulse on the mass.
    struct Case {
        ForceMode mode;
        float expected; // m/s after one step for a push of 10 along x
    } cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
                 {ForceMode::Acceleration, 10 * 0.02f},
                 {ForceMode::Impulse, 10 / 2.0f},
                 {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        // Starts each mode from rest, so the speed from the previous case does not add up.
        b->setVelocity({0, 0, 0});
        b->addForce({10, 0, 0}, c.mode);
        EXPECT_EQ(b->velocity().x, 0.0f) << "applied only at the step";
        step();
        EXPECT_NEAR(b->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
    b->setVelocity({0, 0, 0});
    b->addTorque({0, 5, 0}, ForceMode::VelocityChange);
    step();
    EXPECT_NEAR(b->angularVelocity().y, 5.0f, 1e-4f);
}

TEST_F(PhysicsFixture, MaxAngularVelocityCapsSpin) {
    RigidbodyDef def;
    def.useGravity = false;
    def.maxAngularVelocity = 3;
    def.angularDrag = 0;
    Rigidbody* b = dynamicSphere("Ball", {0, 0, 0}, 0.5f, def);
    // Asks for 100 rad/s, far above the cap of 3; the result has to be the cap itself and not just
    // something below it.
    b->addTorque({0, 100, 0}, ForceMode::VelocityChange);
    step(2);
    EXPECT_NEAR(glm::length(b->angularVelocity()), 3.0f, 1e-3f);
}

TEST_F(PhysicsFixture, BodyAtRestFallsAsleepAndWakesOnForce) {
    floor();
    Rigidbody* box = dynamicBox("Box", {0, 0.5f, 0});
    step(200);
    EXPECT_TRUE(box->isSleeping());
    box->addForce({0, 500, 0});
    step();
    EXPECT_FALSE(box->isSleeping());
    // The box rested at 0.5, so a greater height shows that the force acted in the very step that
    // woke it and was not lost.
    EXPECT_GT(box->object()->position().y, 0.5f);
}

TEST_F(PhysicsFixture, StaticColliderFollowsItsObject) {
    SceneObject* wall = staticBox("Wall", {0, 0, 5}, {4, 4, 1});
    step();
    auto hit = physics.raycast({0, 0, 0}, kForward);
    ASSERT_TRUE(hit);
    // The wall is 1 deep around z = 5, so its near face is at 4.5; after the move to z = 8 it is
    // at 7.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    wall->setPosition({0, 0, 8});
    step();
    hit = physics.raycast({0, 0, 0}, kForward);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
}

TEST_F(PhysicsFixture, ChildCollidersFormOneBody) {
    SceneObject* root = scene->create("Root");
    root->setPosition({0, 5, 0});
    Rigidbody* body = root->add<Rigidbody>();
    SceneObject* arm = root->createChild("Arm");
    arm->setLocalPosition({2, 0, 0});
    arm->add<BoxCollider>(Vec3{1, 1, 1});
    // One collider sits on a child and one on the root, both added after the body; each has to end
    // up belonging to it.
    root->add<SphereCollider>(0.5f);
    step();
    EXPECT_EQ(body->colliders().size(), 2u);
    // At x = 2 the ray passes well clear of the root's sphere of radius 0.5 and meets only the
    // arm. The hit names the arm as the collider's object but the root's body as the rigidbody.
    auto hit = physics.raycast({2, 20, 0}, -kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object(), arm);
    EXPECT_EQ(hit->rigidbody, body);
    // Both fall together: the child keeps its place.
    step(10);
    EXPECT_LT(root->position().y, 5.0f);
    EXPECT_NEAR(glm::distance(arm->position(), root->position()), 2.0f, 1e-4f);
}

TEST_F(PhysicsFixture, DisablingTheBodyMakesItsCollidersStatic) {
    Rigidbody* body = dynamicBox("Box", {0, 5, 0});
    step(5);
    const Vec3 p = body->object()->position();
    body->setEnabled(false);
    step(20);
    EXPECT_EQ(body->object()->position(), p);
    auto hit = physics.raycast({0, 20, 0}, -kUp);
    ASSERT_TRUE(hit);
    // The colliders stay in the world and can still be hit, but no longer belong to a body. Code
    // that reads hit->rigidbody has to expect null.
    EXPECT_EQ(hit->rigidbody, nullptr);
    body->setEnabled(true);
    step(5);
    // Enabling the body makes it dynamic again, and it falls on from where it was held.
    EXPECT_LT(body->object()->position().y, p.y);
}

namespace {
std::vector<float> runPile(uint32_t) {
    Engine engine;
    PhysicsWorld physics(engine);
    SceneRegistry::global().add("Pile", 0, [](Scene&) {});
    Scene* scene = engine.scenes().loadImmediate("Pile");
    SceneObject* floorObj = scene->create("Floor");
    floorObj->setPosition({0, -0.5f, 0});
    floorObj->add<BoxCollider>(Vec3{20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        SceneObject* o = scene->create("B" + std::to_string(i));
        // The bodies start 1.1 m apart in height with small sideways offsets and growing tilts, so
        // they land off-centre on one another and the outcome depends on many contacts.
        o->setPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
        o->setEuler({7.0f * i, 11.0f * i, 0});
        // Odd bodies are spheres and even ones capsules, whose last argument runs through 0, 2 and
        // 1 as i goes 0, 2, 4.
        if (i % 2)
            o->add<SphereCollider>(0.4f);
        else
            o->add<CapsuleCollider>(0.3f, 1.2f, i % 3);
        bodies.push_back(o->add<Rigidbody>());
    }
    // Each tick is as long as one fixed step, so this is 4 s of simulation.
    for (int i = 0; i < 200; ++i)
        engine.tick(0.02f);
    std::vector<float> out;
    for (Rigidbody* b : bodies) {
        const Vec3 p = b->object()->position();
        const Quat q = b->object()->rotation();
        // Seven floats for each body, 84 in all, in the order the bodies were created, so the two
        // runs line up.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}
} // namespace

TEST(PhysicsDeterminism, SameSetupSameResultBitForBit) {
    const std::vector<float> a = runPile(1), b = runPile(1);
    // Must hold before the memcmp, which reads as many bytes from b as a has.
    ASSERT_EQ(a.size(), b.size());
    // Stricter than comparing floats: 0.0 and -0.0 count as different here.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}
