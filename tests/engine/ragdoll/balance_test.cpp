// The balance behaviour: blows, falls, getting up, collision impulses, deaths, props.
#include <gtest/gtest.h>

#include <cstring>

#include "puppet_fixture.h"
#include "puppet_sketch.h"

namespace {

using namespace ragdoll_test;
using State = BehaviourPuppet::State;

// What the avatar's hit does: unpin 2 and the force at muscles 7 and 11.
void hitFigure(const Figure& f, const Vec3& force) {
    // In the figure's muscle order 7 is the spine and 11 the left lower arm. Each gets the full
    // force and an unpin of 2, so one call delivers two blows within the same step.
    for (int i : {7, 11}) {
        const Muscle& m = *f.puppet->muscle(i);
        m.broadcaster->hit(2, force, m.object->position());
    }
}

// What the avatar's death does: kill, then every muscle still, unpinned and struck.
void deadEffect(const Figure& f, const Vec3& direction) {
    // The kill comes first because it switches a Kinematic puppet to Active; kinematic bodies
    // would not answer the forces sent below.
    f.puppet->kill();
    for (const Muscle& m : f.puppet->muscles()) {
        // Both velocities are zeroed so that the fling comes from the blow and not from whatever
        // motion the body had before it died.
        m.rigidbody->setVelocity({0, 0, 0});
        m.rigidbody->setAngularVelocity({0, 0, 0});
        m.broadcaster->hit(10, direction * 800.0f, m.object->position());
    }
}

// Steps until the figure is balanced again (or the limit), recording each state change.
std::vector<State> recordStates(PuppetWorld& w, const Figure& f, int maxSteps, int* stepsTaken = nullptr) {
    // Seeded with the state at the call, so a later state is recorded only when it differs from
    // the last one seen. A full fall reads Balanced, Unpinned, GetUp, Balanced.
    std::vector<State> seen{f.balance->state()};
    int i = 0;
    for (; i < maxSteps; ++i) {
        w.step();
        if (f.balance->state() != seen.back()) seen.push_back(f.balance->state());
        // The size check keeps a figure that starts out Balanced from ending the loop on its first
        // step; only a return to Balanced after some other state counts.
        if (seen.size() > 1 && seen.back() == State::Balanced) break;
    }
    // The break skips the loop's ++i, so a figure that is balanced again at index i has used i + 1
    // steps.
    if (stepsTaken) *stepsTaken = i + 1;
    return seen;
}

// Runs 50 frames at 3.5 m/s, 0.07 m each, then strikes against the running direction. Each
// callback must fire exactly once for the whole cycle, so a behaviour that flickers between states
// fails even if it ends up Balanced.
TEST(Balance, HitAtSevenAndElevenKnocksTheRunnerDownAndItGetsBackUp) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    int lost = 0, regained = 0;
    f.balance->onLoseBalance.add([&] { ++lost; });
    f.balance->onRegainBalance.add([&] { ++regained; });
    f.animator->play("Run", 0, 0);
    w.run(f, 3.5f, 50);
    hitFigure(f, f.root->forward() * -3000.0f);
    int steps = 0;
    const auto seen = recordStates(w, f, 300, &steps);
    EXPECT_EQ(seen, (std::vector<State>{State::Balanced, State::Unpinned, State::GetUp, State::Balanced}));
    // Steps are 0.02 s long, so the whole cycle has to end in fewer than 250 of them, although the
    // recorder would wait for 300.
    EXPECT_LT(steps * 0.02f, 5.0f);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(regained, 1);
    // Either clip is accepted, since a blow taken in mid-run does not settle which way the belly
    // will face; BalanceFall checks that choice.
    EXPECT_TRUE(f.balance->getUpClip() == "GetUpProne" || f.balance->getUpClip() == "GetUpSupine2");
    // Another 0.4 s lets the body close in on the animation before the strict checks: head above
    // 1.5 m, no muscle more than 5 cm off its target and every pin multiplier back at 1.
    w.step(20);
    EXPECT_GT(f.puppet->muscle("Head")->object->position().y, 1.5f);
    EXPECT_LT(worstError(*f.puppet), 0.05f);
    for (const Muscle& m : f.puppet->muscles())
        EXPECT_FLOAT_EQ(m.state.pinWeightMlp, 1.0f) << m.name;
}

// One direction of falling. The push is set directly as a velocity, so a negative value throws the
// figure backwards.
struct FallCase {
    const char* name;
    float push;       // along the figure's forward
    const char* clip; // the get-up it must choose
};

class BalanceFall : public ::testing::TestWithParam<FallCase> {};

// The figure is turned by 30 degrees so that its forward is no world axis; a choice of clip that
// looked at world directions instead of the body could then show up.
TEST_P(BalanceFall, GetUpClipFollowsWhichWayTheBellyFaces) {
    PuppetWorld w;
    Figure f = w.figure("Stander", {0, 0, 0}, 30);
    w.step(10);
    // Balance is dropped by a direct call, with no blow, so the velocity given next is what
    // decides the side the figure lands on. Only the spine and head groups get it, which tips the
    // upper body over the legs.
    f.balance->loseBalance();
    for (const Muscle& m : f.puppet->muscles())
        if (m.group == MuscleGroup::Spine || m.group == MuscleGroup::Head)
            m.rigidbody->setVelocity(f.root->forward() * GetParam().push);
    const auto seen = recordStates(w, f, 300);
    // Asserted, because the clip name says something about this fall only once the figure has gone
    // through it and stands again.
    ASSERT_EQ(seen.back(), State::Balanced);
    EXPECT_EQ(f.balance->getUpClip(), GetParam().clip);
}

// The last argument turns each case's name into the end of the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Falls, BalanceFall,
                         ::testing::Values(FallCase{"Forward", 4, "GetUpProne"},
                                           FallCase{"Backward", -4, "GetUpSupine2"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Checks a death in two stages: 1.5 s for the throw, then 3 s in which the body must stay down.
TEST(Balance, DeadEffectFlingsTheBodyAlongTheDirectionAndItStaysLimp) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    f.puppet->setMode(PuppetMaster::Mode::Kinematic); // as respawned
    w.step(10);
    // Normalized, the direction is about (0.96, 0.29, 0), so each muscle is struck with roughly
    // 766 along x and 230 upwards.
    const Vec3 direction = glm::normalize(Vec3(1, 0.3f, 0));
    const Vec3 start = f.puppet->muscle(0)->object->position();
    deadEffect(f, direction);
    w.step(75);
    const Vec3 moved = f.puppet->muscle(0)->object->position() - start;
    EXPECT_GT(moved.x, 1.0f);
    // Sideways drift is measured against the distance thrown: after 2 m along x, z may be off by
    // less than 0.6 m.
    EXPECT_LT(std::abs(moved.z), moved.x * 0.3f);
    // Checked on every step, because a get-up that began and was broken off would not show in the
    // final state.
    for (int i = 0; i < 150; ++i) {
        w.step();
        ASSERT_EQ(f.puppet->state(), PuppetMaster::State::Dead);
        ASSERT_NE(f.balance->state(), State::GetUp);
    }
    EXPECT_LT(f.puppet->muscle("Head")->object->position().y, 0.45f);
    // The puppet was Kinematic before the blow, so this mode can only come from the kill.
    EXPECT_EQ(f.puppet->mode(), PuppetMaster::Mode::Active);
}

struct ImpactCase {
    const char* name;
    float speed; // m/s of a 6 kg ball at the chest
    bool unpins;
};

// Runs the same shot at different speeds, with the case saying whether the puppet must lose pin
// strength and report the impulse.
class BalanceImpact : public ::testing::TestWithParam<ImpactCase> {};

TEST_P(BalanceImpact, OnlyImpulsesOverTheThresholdUnpinAndCallBack) {
    PuppetWorld w;
    Figure f = w.figure("Target", {0, 0, 0});
    std::vector<std::pair<int, float>> calls;
    f.balance->onCollisionImpulse.add(
        [&](const MuscleCollision& c, float impulse) { calls.emplace_back(c.muscleIndex, impulse); });
    w.step(50); // standing on the floor: ground contacts never call back
    EXPECT_TRUE(calls.empty());
    SceneObject* ball = w.scene->create("Ball");
    ball->setLayer(10);
    ball->setPosition({0, 1.25f, 1.5f});
    ball->add<SphereCollider>(0.15f);
    // Without gravity the ball keeps its height of 1.25 m and flies straight along -z. At 8 m/s it
    // covers 0.16 m a step and carries a momentum of 6 * 8 = 48 kg m/s.
    auto* rb = ball->add<Rigidbody>(RigidbodyDef{.mass = 6, .useGravity = false});
    rb->setVelocity({0, 0, -GetParam().speed});
    // Keeps the lowest multiplier of any muscle on any step. Pins grow back with time, so a look
    // at the end of the 1.2 s could miss the dip.
    float lowestPin = 1;
    for (int i = 0; i < 60; ++i) {
        w.step();
        for (const Muscle& m : f.puppet->muscles())
            lowestPin = std::min(lowestPin, m.state.pinWeightMlp);
    }
    if (GetParam().unpins) {
        ASSERT_FALSE(calls.empty());
        // The first call names the muscle struck first. An arm is accepted as well as the spine,
        // since it may hang in the ball's way.
        const Muscle* struck = f.puppet->muscle(calls.front().first);
        EXPECT_TRUE(struck->group == MuscleGroup::Spine || struck->group == MuscleGroup::Arm) << struck->name;
        EXPECT_GE(calls.front().second, f.balance->def.collisionThreshold);
        EXPECT_LT(lowestPin, 0.5f);
    } else {
        EXPECT_TRUE(calls.empty());
        EXPECT_GT(lowestPin, 0.99f);
        EXPECT_EQ(f.balance->state(), State::Balanced);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, BalanceImpact,
                         ::testing::Values(ImpactCase{"Tap", 0.5f, false}, ImpactCase{"Blow", 8, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Calls the list by hand, so no contact or physics step is involved. The first call reaches both
// counters, the second only a because b was removed by its id, and the third reaches neither.
TEST(Balance, CallbackListCanBeEmptiedAndPartlyRemoved) {
    PuppetWorld w;
    Figure f = w.figure("Target", {0, 0, 0});
    int a = 0, b = 0;
    f.balance->onCollisionImpulse.add([&](const MuscleCollision&, float) { ++a; });
    const int idB = f.balance->onCollisionImpulse.add([&](const MuscleCollision&, float) { ++b; });
    // The muscle collision keeps a pointer to this object, so it has to stay alive through all
    // three calls.
    Collision c;
    MuscleCollision mc{7, MuscleGroup::Spine, &c, false};
    f.balance->onCollisionImpulse(mc, 10.0f);
    f.balance->onCollisionImpulse.remove(idB);
    f.balance->onCollisionImpulse(mc, 10.0f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    f.balance->onCollisionImpulse.clear();
    f.balance->onCollisionImpulse(mc, 10.0f);
    EXPECT_EQ(a, 2);
    EXPECT_TRUE(f.balance->onCollisionImpulse.empty());
}

TEST(Balance, SmallHitsRegainTheirPinWithoutAFall) {
    PuppetWorld w;
    Figure f = w.figure("Target", {0, 0, 0});
    w.step(10);
    // The force is zero, so only the pin changes: 1 - 0.5 leaves 0.5 on the head.
    f.puppet->hit(9, 0.5f, {0, 0, 0}, f.puppet->muscle(9)->object->position()); // the head
    EXPECT_FLOAT_EQ(f.puppet->muscle(9)->state.pinWeightMlp, 0.5f);
    EXPECT_LT(f.puppet->muscle(8)->state.pinWeightMlp, 1.0f); // the chest shares the blow
    // Regained so far: 13 * 0.02 s * 1 per second = 0.26, which on top of 0.5 gives the 0.76
    // expected below.
    w.step(13);                                               // 0.26 s at 1 pin per second
    EXPECT_NEAR(f.puppet->muscle(9)->state.pinWeightMlp, 0.76f, 0.03f);
    // The remaining 0.24 needs about 12 steps; the other 18 show that the multiplier stops at 1
    // instead of growing past it.
    w.step(30);
    EXPECT_EQ(f.balance->state(), State::Balanced);
    EXPECT_FLOAT_EQ(f.puppet->muscle(9)->state.pinWeightMlp, 1.0f);
}

// Follows one prop from pick-up through a run to the drop. The grip is judged from the arm's own
// frame and the release by the bat falling.
TEST(Balance, PropMusclePicksUpHoldsAndDropsAProp) {
    PuppetWorld w;
    Figure f = w.figure("Fighter", {0, 0, 0});
    SceneObject* bat = w.scene->create("Bat");
    bat->setLayer(11);
    bat->setPosition({2, 0.1f, 0});
    bat->add<CapsuleCollider>(0.04f, 0.8f, 1);
    auto* batBody = bat->add<Rigidbody>(RigidbodyDef{.mass = 1});
    auto* prop = bat->add<PuppetProp>();
    prop->holdPosition = {0, -0.3f, 0};
    w.step(10);
    PropMuscle* hand = f.puppet->propMuscle();
    ASSERT_TRUE(hand->setCurrentProp(prop));
    EXPECT_TRUE(prop->isPickedUp());
    EXPECT_EQ(prop->holder(), hand);
    f.animator->play("Run", 0, 0);
    w.run(f, 3.0f, 5);
    ASSERT_NE(bat->get<ConfigurableJoint>(), nullptr);
    const SceneObject* arm = f.puppet->muscle(hand->muscleIndex())->object.get();
    // The bat's place in the arm's local space. The arm swings with the run, but a firm grip keeps
    // this vector nearly constant, so a drift of 6 cm means the joint is giving way.
    const Vec3 held = arm->inverseTransformPoint(bat->position());
    for (int i = 0; i < 40; ++i) {
        w.run(f, 3.0f, 1);
        ASSERT_LT(glm::length(arm->inverseTransformPoint(bat->position()) - held), 0.06f) << "step " << i;
    }
    EXPECT_EQ(f.balance->state(), State::Balanced); // the held bat never strikes its holder
    // A blow on the held prop reaches the behaviour as a prop-group hit.
    std::vector<MuscleGroup> groups;
    f.balance->onCollisionImpulse.add([&](const MuscleCollision& c, float) { groups.push_back(c.group); });
    hand->drop();
    EXPECT_FALSE(prop->isPickedUp());
    ConfigurableJoint* weld = bat->get<ConfigurableJoint>();
    // A drop may either remove the joint or leave it on the bat unconnected; both count as let go.
    EXPECT_TRUE(weld == nullptr || !weld->isConnected());
    const float y = bat->position().y;
    w.run(f, 3.0f, 20);
    EXPECT_LT(bat->position().y, y - 0.2f); // a free body falls
    EXPECT_GT(glm::length(batBody->velocity()), 0.0f);
    // The callback was added just before the drop, so this covers the bat's fall: once released,
    // its contacts must not be reported as the puppet's prop.
    EXPECT_TRUE(std::find(groups.begin(), groups.end(), MuscleGroup::Prop) == groups.end());
}

TEST(Balance, HeldPropCollisionsReportThePropGroup) {
    PuppetWorld w;
    Figure f = w.figure("Fighter", {0, 0, 0});
    SceneObject* bat = w.scene->create("Bat");
    bat->setLayer(11);
    bat->add<BoxCollider>(Vec3{0.1f, 0.6f, 0.1f});
    bat->add<Rigidbody>(RigidbodyDef{.mass = 1});
    auto* prop = bat->add<PuppetProp>();
    w.step(10);
    f.puppet->propMuscle()->setCurrentProp(prop);
    w.step(3);
    std::vector<MuscleGroup> groups;
    // Registered before the wall exists, so the first contact cannot be missed.
    f.balance->onCollisionImpulse.add([&](const MuscleCollision& c, float) { groups.push_back(c.group); });
    SceneObject* wall = w.scene->create("Wall");
    wall->setLayer(12);
    // Placed relative to where the bat is held now, not where it was created. At 6 m/s the wall
    // moves 0.12 m a step and crosses the 0.5 m in about five of the 20 steps.
    wall->setPosition(bat->position() + Vec3(0.5f, 0, 0));
    wall->add<BoxCollider>(Vec3{0.2f, 2, 2});
    auto* wallBody = wall->add<Rigidbody>(RigidbodyDef{.mass = 50, .useGravity = false});
    wallBody->setVelocity({-6, 0, 0});
    w.step(20);
    EXPECT_TRUE(std::find(groups.begin(), groups.end(), MuscleGroup::Prop) != groups.end());
}

// Same inputs, same fall: bodies end at the same places bit for bit.
TEST(Balance, FallAndGetUpAreDeterministic) {
    // Each call builds its own engine, physics and scene, so the second run starts from the same
    // conditions as the first.
    auto play = [] {
        PuppetWorld w;
        Figure f = w.figure("Runner", {0, 0, 0});
        f.animator->play("Run", 0, 0);
        w.run(f, 3.5f, 30);
        hitFigure(f, {2000, 0, -1500});
        w.step(120);
        std::vector<float> out;
        for (const Muscle& m : f.puppet->muscles())
            for (int k = 0; k < 3; ++k)
                out.push_back(m.object->position()[k]);
        return out;
    };
    const auto a = play(), b = play();
    // The sizes must match before the comparison below, which reads a.size() floats from both
    // buffers.
    ASSERT_EQ(a.size(), b.size());
    // Compares raw bytes, so a difference in the last bit of one coordinate fails where a
    // tolerance would hide it.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

// Not a check: a picture of a fall for the eye (standing, knocked down, getting up, up).
TEST(Balance, SketchOfAFallAndGetUp) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    f.animator->play("Run", 0, 0);
    w.run(f, 3.5f, 40);
    // Four cells of 500 pixels side by side, one for each stage of the fall.
    Image sheet(2000, 320);
    std::fill(sheet.rgba.begin(), sheet.rgba.end(), uint8_t{255});
    // Each cell is centred on the hips as they are at that moment, so the figure stays in its cell
    // however far it has run or been thrown.
    auto cell = [&](int i) {
        sketchPuppet(sheet, *f.puppet, 500 * i, 500, f.puppet->muscle(0)->object->position());
    };
    cell(0);
    hitFigure(f, f.root->forward() * -3000.0f);
    w.step(40);
    cell(1);
    while (f.balance->state() != State::GetUp)
        w.step();
    w.step(45);
    cell(2);
    recordStates(w, f, 200);
    w.step(10);
    cell(3);
    EXPECT_TRUE(writePng(sheet, std::string(QUORREL_BINARY_DIR) + "/ragdoll_fall.png"));
}

} // namespace
