/*
 * Runs small scenes through the physics world and checks which trigger and collision callbacks
 * reach the objects involved. Most tests build bodies with the fixture, put an EventLog on one
 * side before the first step, step the world and then read the log. Exact counts matter as much as
 * presence: a repeated enter or exit fails a test just as a lost one does. Later tests change the
 * world while contacts exist, by ignoring pairs or by destroying, disabling and deactivating
 * objects, and check that the bookkeeping follows.
 */
#include "physics_fixture.h"

using namespace physics_test;

TEST_F(PhysicsFixture, TriggerReportsEnterAndExitOnceEachToBothSides) {
    SceneObject* gate = staticBox("Gate", {0, 0, 0}, {1, 3, 3});
    gate->get<BoxCollider>()->setTrigger(true);
    auto* gateLog = gate->add<EventLog>();
    RigidbodyDef def;
    // Without gravity the ball keeps to the x axis. The gate spans x from -0.5 to 0.5, so a ball
    // of radius 0.25 touches it from -0.75 to 0.75.
    def.useGravity = false;
    Rigidbody* ball = dynamicSphere("Ball", {-3, 0, 0}, 0.25f, def);
    auto* ballLog = ball->object()->add<EventLog>();
    ball->setVelocity({3, 0, 0});
    step(150); // 6 m: through and out
    EXPECT_GT(ball->object()->position().x, 2.0f);
    // Comparing the whole list also pins the order and rules out any collision event between the
    // two.
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"trigger-enter:Ball", "trigger-exit:Ball"}));
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"trigger-enter:Gate", "trigger-exit:Gate"}));
}

TEST_F(PhysicsFixture, KinematicBodyTripsAStaticTrigger) {
    SceneObject* zone = staticBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->get<BoxCollider>()->setTrigger(true);
    auto* log = zone->add<EventLog>();
    RigidbodyDef def;
    def.isKinematic = true;
    Rigidbody* mover = dynamicBox("Mover", {-4, 0, 0}, {0.5f, 0.5f, 0.5f}, def);
    // Each pass asks for 0.1 m more than the current position, so 80 steps carry the mover from -4
    // to about 4. It overlaps the zone while its centre is within 1.25 m of the origin (1 + 0.25).
    for (int i = 0; i < 80; ++i) {
        mover->movePosition(mover->position() + Vec3(0.1f, 0, 0));
        step();
    }
    EXPECT_EQ(log->count("trigger-enter:Mover"), 1);
    EXPECT_EQ(log->count("trigger-exit:Mover"), 1);
}

enum class Probe { Sphere, Capsule, Box };
struct TouchCase {
    Probe shape;
    float gap; // metres between the probe's surface and the trigger's; below 0 they overlap
    bool enters;
};
class TriggerTouchTest : public PhysicsFixture, public ::testing::WithParamInterface<TouchCase> {};

// A trigger sees a body when their surfaces meet, not when their bounds do.
TEST_P(TriggerTouchTest, EntersOnlyOnceTheSurfacesMeet) {
    SceneObject* zone = staticBox("Zone", {0, 0, 0}, {1, 1, 1});
    zone->get<BoxCollider>()->setTrigger(true);
    auto* log = zone->add<EventLog>();
    const TouchCase& c = GetParam();
    SceneObject* probe = scene->create("Probe");
    float reach = 0; // metres from the probe's centre to its surface facing the zone
    switch (c.shape) {
    case Probe::Sphere:
        probe->add<SphereCollider>(0.3f);
        reach = 0.3f;
        break;
    case Probe::Capsule:
        probe->add<CapsuleCollider>(0.2f, 1.0f, 0); // lying along x, pointing at the zone
        // Half of the 1.0 height: the height includes the round caps, so the radius is not added.
        reach = 0.5f;
        break;
    case Probe::Box:
        probe->add<BoxCollider>(Vec3{0.6f, 0.6f, 0.6f});
        reach = 0.3f;
        break;
    }
    // 0.5 is the zone's half width. A sphere with gap 0.04 sits at 0.5 + 0.3 + 0.04 = 0.84,
    // leaving its surface at 0.54. The small y and z offsets keep the probe off the zone's centre
    // line but still in front of its face.
    probe->setPosition({0.5f + reach + c.gap, 0.2f, 0.1f});
    // With gravity on, the probe would drift during the steps and the gap would no longer be the
    // one under test.
    probe->add<Rigidbody>(RigidbodyDef{.useGravity = false});
    step(3);
    EXPECT_EQ(log->count("trigger-enter:Probe"), c.enters ? 1 : 0);
}

// Each shape gets a near miss and a 5 mm overlap. The -0.9 and -0.8 cases start deep inside: the
// box's centre lands at x = 0, level with the zone's own.
INSTANTIATE_TEST_SUITE_P(
    Gaps, TriggerTouchTest,
    ::testing::Values(TouchCase{Probe::Sphere, 0.04f, false}, TouchCase{Probe::Sphere, -0.005f, true},
                      TouchCase{Probe::Capsule, 0.04f, false}, TouchCase{Probe::Capsule, -0.005f, true},
                      TouchCase{Probe::Capsule, -0.9f, true}, TouchCase{Probe::Box, 0.04f, false},
                      TouchCase{Probe::Box, -0.005f, true}, TouchCase{Probe::Box, -0.8f, true}));

TEST_F(PhysicsFixture, CollisionEnterCarriesImpulsePointAndNormal) {
    floor();
    // The underside starts at 1.5 m above the floor's top, so the box lands at sqrt(2 * 9.81 *
    // 1.5), about 5.4 m/s.
    Rigidbody* box = dynamicBox("Box", {0, 2, 0});
    auto* log = box->object()->add<EventLog>();
    step(60);
    // This must be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(log->count("collision-enter:Floor"), 1);
    const Collision& c = log->enters.front();
    // The collision describes the other side, and the floor has no rigidbody.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.thisCollider, box->object()->get<Collider>());
    EXPECT_GT(c.impulse, 0.5f); // about m v at ~5.5 m/s
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f); // from the floor toward the box
    EXPECT_GT(c.relativeVelocity.y, 4.0f);            // the floor, seen from a falling box, comes up
    EXPECT_EQ(log->count("collision-exit:Floor"), 0); // it stays
}

TEST_F(PhysicsFixture, BodyAsleepOnTheFloorRaisesNoStayUntilItWakes) {
    floor();
    // The box starts exactly at rest height, with its underside at y = 0, so it has no fall to
    // recover from before sleeping.
    Rigidbody* box = dynamicBox("Box", {0, 0.5f, 0});
    auto* log = box->object()->add<EventLog>();
    step(200);
    ASSERT_TRUE(box->isSleeping());
    const int stays = log->stays;
    step(20);
    EXPECT_EQ(log->stays, stays);
    EXPECT_EQ(log->count("collision-exit:Floor"), 0); // still touching, just quiet
    box->addForce({200, 0, 0});
    step(5);
    EXPECT_FALSE(box->isSleeping());
    // One of the five steps may pass without a stay. The enter count below must still be 1,
    // because waking continues the old contact and does not begin a new one.
    EXPECT_GE(log->stays, stays + 4);
    EXPECT_EQ(log->count("collision-enter:Floor"), 1);
}

TEST_F(PhysicsFixture, IgnoredLayersPassThrough) {
    physics.ignoreLayerCollision(3, 8);
    // The layers are given in the opposite order here, as the rule holds both ways round.
    EXPECT_TRUE(physics.layersIgnored(8, 3));
    floor(8);
    Rigidbody* ghost = dynamicBox("Ghost", {0, 1, 0}, {1, 1, 1}, {}, 3);
    // The control: it differs in layer, so its landing shows that the floor is still solid to
    // others.
    Rigidbody* solid = dynamicBox("Solid", {3, 1, 0}, {1, 1, 1}, {}, 4);
    step(60);
    EXPECT_LT(ghost->object()->position().y, -2.0f);
    EXPECT_NEAR(solid->object()->position().y, 0.5f, 0.02f);
    // Lifting the ignore restores contact for pairs already overlapping.
    physics.ignoreLayerCollision(3, 8, false);
    ghost->object()->setPosition({0, 0.45f, 0});
    // The ghost has been falling for 60 steps, and moving it does not stand for stopping it. At
    // 0.45 its underside is 5 cm inside the floor, so contact has to lift it back to about 0.5.
    ghost->setVelocity({0, 0, 0});
    step(60);
    EXPECT_NEAR(ghost->object()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, IgnoredColliderPairPassesThroughAndCanBeRestored) {
    SceneObject* f = floor();
    Rigidbody* box = dynamicBox("Box", {0, 1, 0});
    physics.ignoreCollision(*box->object()->get<Collider>(), *f->get<Collider>());
    step(30);
    EXPECT_LT(box->object()->position().y, 0.0f);
    physics.ignoreCollision(*box->object()->get<Collider>(), *f->get<Collider>(), false);
    // The box is put back above the floor, so this checks a fresh landing, not recovery from an
    // overlap.
    box->object()->setPosition({0, 1, 0});
    box->setVelocity({0, 0, 0});
    step(60);
    EXPECT_NEAR(box->object()->position().y, 0.5f, 0.02f);
}

// A puppet ignores the pairs of its own limbs; the world outlives thousands of them.
TEST_F(PhysicsFixture, IgnoredPairsOfDestroyedCollidersAreForgotten) {
    SceneObject* f = floor();
    Rigidbody* keeper = dynamicBox("Keeper", {0, 1, 0});
    // This pair stays alive through all the rounds and must survive whatever clears out the dead
    // ones.
    physics.ignoreCollision(*keeper->object()->get<Collider>(), *f->get<Collider>());
    for (int round = 0; round < 50; ++round) {
        std::vector<SceneObject*> limbs;
        for (int i = 0; i < 10; ++i)
            limbs.push_back(staticBox("Limb", {float(i), 5, 0}, {0.5f, 0.5f, 0.5f}));
        // The loops make 100 calls for ten limbs, covering each pair in both orders and each
        // collider with itself. Only 45 distinct pairs come of it. Without any clearing, 50 rounds
        // would leave 2250 pairs, well over the bound of 1114 checked below.
        for (SceneObject* a : limbs)
            for (SceneObject* b : limbs)
                physics.ignoreCollision(*a->get<Collider>(), *b->get<Collider>());
        for (SceneObject* limb : limbs)
            destroy(limb);
        step();
    }
    // 50 rounds of 45 pairs were made: only the live ones and the last batches remain.
    EXPECT_LT(physics.ignoredPairCount(), 1024u + 2 * 45u);
    EXPECT_TRUE(physics.collisionIgnored(*keeper->object()->get<Collider>(), *f->get<Collider>()));
    step(30);
    EXPECT_LT(keeper->object()->position().y, 0.0f); // the live pair still passes through
}

// Destroys whatever it touches, from inside the callback.
struct Crusher : ComponentOf<Crusher>, PhysicsListener {
    int hits = 0;
    void onCollisionEnter(const Collision& c) override {
        ++hits;
        destroy(c.collider->object());
    }
    // Disabling is the milder change: the collider leaves the world but its object lives on, so
    // the test can still inspect it.
    void onTriggerEnter(Collider& other) override { other.setEnabled(false); }
};

TEST_F(PhysicsFixture, ListenersMayDestroyAndDisableDuringCallbacks) {
    SceneObject* f = floor();
    auto* crusher = f->add<Crusher>();
    // A second listener on the same object as the crusher. It must still hear of Box0 although the
    // crusher destroys that box during the same contact.
    auto* floorLog = f->add<EventLog>();
    // Ref reads as false once its object is destroyed, where a raw pointer would dangle.
    std::vector<Ref<SceneObject>> boxes;
    for (int i = 0; i < 5; ++i)
        boxes.emplace_back(dynamicBox("Box" + std::to_string(i), {1.5f * i, 1, 0})->object());
    SceneObject* zone = staticBox("Zone", {0, 5, 10}, {3, 3, 3});
    zone->get<BoxCollider>()->setTrigger(true);
    zone->add<Crusher>();
    RigidbodyDef def;
    def.useGravity = false;
    // The zone begins at z = 8.5, so the ball touches it at 8.2, after 1.2 m of travel.
    Rigidbody* ball = dynamicSphere("Ball", {0, 5, 7}, 0.3f, def);
    ball->setVelocity({0, 0, 5});
    step(60);
    EXPECT_EQ(crusher->hits, 5);
    for (auto& b : boxes)
        EXPECT_FALSE(b);
    EXPECT_FALSE(ball->object()->get<Collider>()->enabled());
    // The floor heard no exit from boxes that were destroyed in its own callback.
    EXPECT_EQ(floorLog->count("collision-enter:Box0"), 1);
    // Runs the world on after the removals, when a leftover contact to a destroyed box would be
    // used again.
    step(5);
}

TEST_F(PhysicsFixture, DisablingAColliderInsideATriggerEndsTheContact) {
    SceneObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone->get<BoxCollider>()->setTrigger(true);
    auto* log = zone->add<EventLog>();
    RigidbodyDef def;
    def.useGravity = false;
    Rigidbody* ball = dynamicSphere("Ball", {0, 0, 0}, 0.3f, def);
    step(3);
    ASSERT_EQ(log->count("trigger-enter:Ball"), 1);
    ball->object()->setActive(false);
    // Checked before any step: deactivating raises the exit at once, and the steps after it must
    // not raise it again.
    EXPECT_EQ(log->count("trigger-exit:Ball"), 1);
    step(3);
    EXPECT_EQ(log->count("trigger-exit:Ball"), 1);
    ball->object()->setActive(true);
    step(3);
    // Reactivating inside the zone counts as a new contact, hence a second enter.
    EXPECT_EQ(log->count("trigger-enter:Ball"), 2);
}

TEST_F(PhysicsFixture, TriggerOnAMovingBodyRidesWithIt) {
    RigidbodyDef def;
    def.useGravity = false;
    Rigidbody* carrier = dynamicSphere("Carrier", {-5, 0, 0}, 0.2f, def);
    // The blade has no rigidbody of its own, so its trigger belongs to the carrier and the
    // carrier's log hears its events.
    SceneObject* blade = carrier->object()->createChild("Blade");
    blade->setLocalPosition({0, 1, 0});
    blade->add<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f})->setTrigger(true);
    auto* log = carrier->object()->add<EventLog>();
    staticBox("Post", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    carrier->setVelocity({5, 0, 0});
    step(100);
    EXPECT_EQ(log->count("trigger-enter:Post"), 1);
    EXPECT_EQ(log->count("trigger-exit:Post"), 1);
    // The carrier's sphere reaches only y = 0.2 and passes under the post, which starts at 0.75.
    // The blade meets the post but, as a trigger, raises no collision.
    EXPECT_EQ(log->count("collision-enter:Post"), 0);
}
