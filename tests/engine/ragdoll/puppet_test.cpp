// The puppet: how it is built, its modes and life states, teleport, and the rendered pose.
#include <gtest/gtest.h>

#include "puppet_fixture.h"

namespace {

using namespace ragdoll_test;

// The order is a contract: other tests address muscles by number, such as 7 for the spine and 9
// for the head.
TEST(Puppet, BuildsFourteenNamedMusclesInTheDocumentedOrder) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    const std::vector<std::string> order = {
        "Hips",  "UpperLeg_L", "LowerLeg_L", "Foot_L",     "UpperLeg_R", "LowerLeg_R", "Foot_R",
        "Spine", "Chest",      "Head",       "UpperArm_L", "LowerArm_L", "UpperArm_R", "LowerArm_R"};
    ASSERT_EQ(f.puppet->muscleCount(), static_cast<int>(order.size()));
    Skeleton* sk = f.root->get<Skeleton>();
    for (const Muscle& m : f.puppet->muscles()) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.name, order[static_cast<size_t>(m.index)]);
        EXPECT_EQ(m.target.get(), sk->bone(m.name));
        ASSERT_TRUE(m.rigidbody && m.broadcaster && m.object);
        EXPECT_EQ(m.object->get<Collider>()->object()->layer(), f.puppet->def().layer);
        // The hips are the root of the chain, so muscle 0 has no joint and every other muscle must
        // have one.
        EXPECT_EQ(m.joint.get() == nullptr, m.index == 0);
        if (m.joint) {
            EXPECT_EQ(m.joint->object()->name(), m.name);
            EXPECT_EQ(m.joint->connectedBody(),
                      f.puppet->muscles()[static_cast<size_t>(m.parent)].rigidbody.get());
        }
    }
    // No two muscles of one puppet ever touch.
    for (const Muscle& a : f.puppet->muscles())
        for (const Muscle& b : f.puppet->muscles())
            if (a.index < b.index) {
                // The index check visits each pair once and skips a muscle paired with itself: 14
                // muscles make 91 pairs.
                EXPECT_TRUE(
                    w.physics.collisionIgnored(*a.object->get<Collider>(), *b.object->get<Collider>()))
                    << a.name << " / " << b.name;
            }
    EXPECT_NE(f.puppet->propMuscle(), nullptr);
}

// Without bones there is nothing to build, yet the calls must still be accepted, and a teleport
// must still move the object itself.
TEST(Puppet, WithoutAHumanoidSkeletonItStaysIdle) {
    PuppetWorld w;
    SceneObject* o = w.scene->create("Crate");
    auto* p = o->add<PuppetMaster>();
    w.step(3);
    EXPECT_FALSE(p->built());
    p->kill();
    p->teleport({1, 0, 0}, Quat(1, 0, 0, 0));
    w.step();
    EXPECT_EQ(o->position(), Vec3(1, 0, 0));
}

TEST(Puppet, ActiveFigureStandsAndRunsOnTheRunClip) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    f.animator->play("Run", 0, 0);
    // Start values that the first sample replaces: no error is below 0 and the hips stay far below
    // 10 m.
    float worst = 0, lowestHips = 10;
    for (int i = 0; i < 150; ++i) {
        w.run(f, 3.5f, 1);
        // The first ten steps are left out of the measurements, giving the bodies 0.2 s to catch
        // up with the clip.
        if (i < 10) continue;
        worst = std::max(worst, worstError(*f.puppet));
        lowestHips = std::min(lowestHips, f.puppet->muscle(0)->rigidbody->position().y);
        ASSERT_EQ(f.balance->state(), BehaviourPuppet::State::Balanced) << "step " << i;
    }
    EXPECT_LT(worst, 0.25f);
    EXPECT_GT(lowestHips, 0.6f);
    EXPECT_NEAR(f.puppet->muscle(0)->rigidbody->position().z, f.root->position().z, 0.3f);
    // 150 frames of 0.07 m make 10.5 m, so this confirms that the root really ran while the hips
    // kept within 0.3 m of it.
    EXPECT_GT(f.root->position().z, 10.0f);
    // The feet touch the floor while running.
    float lowestFoot = 10;
    // Watches both feet, muscles 3 and 6, for 0.8 s and keeps the lowest point, since a foot is
    // down for only part of a stride.
    for (int i = 0; i < 40; ++i) {
        w.run(f, 3.5f, 1);
        for (int m : {3, 6})
            lowestFoot = std::min(lowestFoot, f.puppet->muscle(m)->rigidbody->position().y);
    }
    EXPECT_LT(lowestFoot, 0.1f);
}

TEST(Puppet, RenderedBonesShowTheBodiesInActiveModeAndTheAnimationInKinematicMode) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    Skeleton* sk = f.root->get<Skeleton>();
    f.animator->play("Run", 0, 0);
    w.run(f, 3.5f, 30);
    for (const Muscle& m : f.puppet->muscles()) {
        // Goes back from the body's centre to the bone's joint by taking off the rotated offset;
        // the rendered bone must sit exactly there.
        const Vec3 boneFromBody = m.object->position() - m.object->rotation() * m.boneOffset;
        EXPECT_LT(glm::length(m.target->position() - boneFromBody), 1e-3f) << m.name;
        // A weight of 1 means the bone is shown where the body is; in Kinematic mode it must be 0,
        // so the animation shows through.
        EXPECT_FLOAT_EQ(sk->overrideWeight(m.bone), 1.0f);
    }
    f.puppet->setMode(PuppetMaster::Mode::Kinematic);
    w.run(f, 3.5f, 3);
    for (const Muscle& m : f.puppet->muscles())
        EXPECT_EQ(sk->overrideWeight(m.bone), 0.0f) << m.name;
}

TEST(Puppet, KinematicModeCopiesTheAnimatedPoseExactly) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    f.puppet->setMode(PuppetMaster::Mode::Kinematic);
    f.animator->play("Run", 0, 0);
    w.run(f, 3.5f, 5);
    for (int i = 0; i < 60; ++i) {
        w.run(f, 3.5f, 1);
        for (const Muscle& m : f.puppet->muscles()) {
            ASSERT_TRUE(m.rigidbody->isKinematic());
            ASSERT_LT(glm::length(m.rigidbody->position() - m.targetPosition), 1e-4f)
                << m.name << " step " << i;
            // The absolute value is needed because q and -q are the same rotation. A dot product
            // of 0.99999 allows a turn of about half a degree.
            ASSERT_GT(std::abs(glm::dot(m.rigidbody->rotation(), m.targetRotation)), 0.99999f) << m.name;
        }
    }
    // The targets are the animated bones carried by the body offsets.
    f.puppet->readTargets();
    const Muscle& shin = *f.puppet->muscle("LowerLeg_R");
    const Skeleton* sk = f.root->get<Skeleton>();
    // Column 3 of the model matrix is the bone's position in the figure's space, and the root's
    // matrix carries it into the world.
    const Vec3 bone = Vec3(f.root->localToWorld() * sk->animatedModel(shin.bone)[3]);
    // Taking the offset off the target gives the joint again, which must match the animated bone.
    EXPECT_LT(glm::length(shin.targetPosition - shin.targetRotation * shin.boneOffset - bone), 1e-4f);
}

TEST(Puppet, DisabledModeHasNoBodiesAndComesBackInTheAnimatedPose) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    w.step(3);
    f.puppet->setMode(PuppetMaster::Mode::Disabled);
    EXPECT_FALSE(f.puppet->puppetRoot()->activeInHierarchy());
    for (const Muscle& m : f.puppet->muscles())
        EXPECT_FALSE(m.rigidbody->inWorld());
    f.animator->play("Run", 0, 0);
    w.run(f, 3.5f, 40); // the figure runs on alone
    // While disabled, the figure ran 40 * 0.07 = 2.8 m. No step follows before the check, so the
    // mode switch itself has to place the bodies on their targets.
    f.puppet->setMode(PuppetMaster::Mode::Active);
    for (const Muscle& m : f.puppet->muscles())
        EXPECT_LT(glm::length(m.object->position() - m.targetPosition), 1e-4f) << m.name;
    w.run(f, 3.5f, 20);
    EXPECT_LT(worstError(*f.puppet), 0.25f);
    EXPECT_EQ(f.balance->state(), BehaviourPuppet::State::Balanced);
}

struct TeleportCase {
    const char* name;
    bool dead;
};

// Runs the same jump with a living and a dead puppet, since the two must treat their pose
// differently.
class PuppetTeleport : public ::testing::TestWithParam<TeleportCase> {};

TEST_P(PuppetTeleport, MovesEveryMuscleWithoutAnExplosion) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    f.animator->play("Run", 0, 0);
    w.run(f, 3.5f, 40);
    // Steps the world and returns the highest speed of any muscle on any of those steps, so a
    // short burst is caught too.
    auto fastestOver = [&](int steps) {
        float fastest = 0;
        for (int i = 0; i < steps; ++i) {
            w.step();
            for (const Muscle& m : f.puppet->muscles())
                fastest = std::max(fastest, glm::length(m.rigidbody->velocity()));
        }
        return fastest;
    };
    // The baseline is taken before the jump, so the limit below follows the clip's own swing
    // instead of a fixed speed.
    const float swing = fastestOver(20); // limbs swing with the clip, in place
    if (GetParam().dead) {
        f.puppet->kill();
        w.step(100);
    }
    // Where the hips lie relative to the root; the jump must turn this offset along with the
    // figure.
    const Vec3 hipsBefore = f.puppet->muscle(0)->object->position() - f.root->position();
    const Vec3 to{20, 0, -5};
    const Quat turn = eulerDegrees({0, 90, 0});
    f.puppet->teleport(to, turn);
    EXPECT_EQ(f.root->position(), to);
    // Checked before any step: speed left from before the jump would carry on in the old
    // direction.
    for (const Muscle& m : f.puppet->muscles())
        EXPECT_EQ(m.rigidbody->velocity(), Vec3(0, 0, 0)) << m.name;
    const Vec3 hipsAfter = f.puppet->muscle(0)->object->position();
    if (GetParam().dead) {
        EXPECT_LT(glm::length(hipsAfter - to - turn * hipsBefore), 1e-3f); // the body keeps its pose
    } else {
        // A living puppet does not keep its old pose but is set straight onto the animated
        // targets.
        for (const Muscle& m : f.puppet->muscles())
            EXPECT_LT(glm::length(m.object->position() - m.targetPosition), 1e-4f) << m.name;
    }
    // Were some bodies left behind, the joints would pull them across the gap at great speed. The
    // margin allows 20 percent over the swing plus 0.5 m/s: 3 m/s before allows 4.1 after.
    EXPECT_LT(fastestOver(20), swing * 1.2f + 0.5f); // nothing is thrown
    EXPECT_LT(glm::length(f.puppet->muscle(0)->object->position() - hipsAfter), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(States, PuppetTeleport,
                         ::testing::Values(TeleportCase{"Alive", false}, TeleportCase{"Dead", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A dead puppet must ignore its animation: the clip started later is accepted by the animator but
// may not lift the body.
TEST(Puppet, KilledPuppetGoesLimpAndStaysDown) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    w.step(20);
    f.puppet->kill();
    EXPECT_EQ(f.puppet->state(), PuppetMaster::State::Dead);
    w.step(150);
    // Limp: it lies on the floor whatever the animation says, and never gets up.
    EXPECT_LT(f.puppet->muscle("Head")->rigidbody->position().y, 0.45f);
    f.animator->play("Run", 0, 0);
    for (int i = 0; i < 150; ++i) {
        w.step();
        ASSERT_NE(f.balance->state(), BehaviourPuppet::State::GetUp);
    }
    EXPECT_LT(f.puppet->muscle("Head")->rigidbody->position().y, 0.45f);
    // The large error is wanted here, as it shows that the body no longer follows its targets.
    EXPECT_GT(worstError(*f.puppet), 0.5f);
    EXPECT_EQ(std::string(f.animator->currentStateName(0)), "Run");
}

// Every bone's world position, to tell whether the shown pose moved.
std::vector<Vec3> bonePositions(const Figure& f) {
    std::vector<Vec3> out;
    const Skeleton* sk = f.root->get<Skeleton>();
    for (int i = 0; i < sk->boneCount(); ++i)
        out.push_back(sk->bone(i)->position());
    return out;
}

// One waking muscle is enough for false, as the body is meant to fall asleep as a whole.
bool allAsleep(const PuppetMaster& p) {
    for (const Muscle& m : p.muscles())
        if (!m.rigidbody->isSleeping()) return false;
    return true;
}

TEST(Puppet, DeadBodyAtRestSleepsWholeKeepsItsPoseAndWakesWhenSomethingFallsOnIt) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    w.step(20);
    f.puppet->kill();
    // The kill stops the animator's work at once, and resurrect has to switch it on again, as the
    // end of this test checks.
    EXPECT_TRUE(f.animator->culled);
    // Eight seconds, enough for the fall and for every body to come to rest and go to sleep.
    w.step(400);
    ASSERT_TRUE(allAsleep(*f.puppet));
    const std::vector<Vec3> lying = bonePositions(f);
    w.step(30);
    EXPECT_TRUE(allAsleep(*f.puppet));
    // Exact equality is intended: sleeping bodies do not move, so the bones must not change at
    // all.
    EXPECT_EQ(bonePositions(f), lying); // no jitter, and the bones still show the bodies
    EXPECT_LT(f.puppet->muscle("Head")->rigidbody->position().y, 0.45f);
    // The figure moved from under the sleeping body: the bones still show where it lies.
    f.root->setPosition(f.root->position() + Vec3(1, 0, 0));
    w.step(2);
    const std::vector<Vec3> after = bonePositions(f);
    // Bones that simply went along with the root would be 1 m off, a thousand times the tolerance.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_LT(glm::distance(after[i], lying[i]), 1e-3f) << "bone " << i;

    SceneObject* crate = w.scene->create("Crate");
    // The crate's lower face starts 1.25 m above the middle of the chest. At normal gravity it
    // lands after about 0.5 s, within the 40 steps of 0.8 s.
    crate->setPosition(f.puppet->muscle("Chest")->rigidbody->position() + Vec3(0, 1.5f, 0));
    crate->add<Rigidbody>(RigidbodyDef{.mass = 30});
    crate->add<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
    w.step(40);
    EXPECT_NE(bonePositions(f), lying);

    f.puppet->resurrect();
    EXPECT_FALSE(f.animator->culled);
}

// A kinematic body does not fall, so a kill that kept the mode would leave the corpse standing.
TEST(Puppet, KillingAKinematicPuppetMakesItActiveSoTheBodyFalls) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    f.puppet->setMode(PuppetMaster::Mode::Kinematic);
    w.step(10);
    f.puppet->kill();
    EXPECT_EQ(f.puppet->mode(), PuppetMaster::Mode::Active);
    w.step(100);
    for (const Muscle& m : f.puppet->muscles())
        EXPECT_FALSE(m.rigidbody->isKinematic());
    EXPECT_LT(f.puppet->muscle(0)->rigidbody->position().y, 0.4f);
}

TEST(Puppet, FrozenPuppetStopsSimulatingAndResumesWhenAlive) {
    PuppetWorld w;
    Figure f = w.figure("Runner", {0, 0, 0});
    w.step(20);
    f.puppet->kill();
    // Frozen while still moving, so that holding the pose proves something; a body already at rest
    // would pass anyway.
    w.step(8); // mid-fall
    f.puppet->freeze();
    std::vector<Vec3> held;
    for (const Muscle& m : f.puppet->muscles())
        held.push_back(m.object->position());
    // A strong blow that a frozen puppet must not answer; the positions are compared after a full
    // second.
    f.puppet->hit(7, 10, {0, 0, 5000}, f.puppet->muscle(7)->object->position());
    w.step(50);
    for (const Muscle& m : f.puppet->muscles()) {
        EXPECT_TRUE(m.rigidbody->isKinematic());
        // The saved positions are looked up by muscle index, which works because the muscles are
        // listed in index order.
        EXPECT_LT(glm::length(m.object->position() - held[static_cast<size_t>(m.index)]), 1e-5f) << m.name;
    }
    // Leads from frozen straight back to Alive, and the bodies must become dynamic again.
    f.puppet->resurrect();
    EXPECT_EQ(f.puppet->state(), PuppetMaster::State::Alive);
    w.step(30);
    for (const Muscle& m : f.puppet->muscles())
        EXPECT_FALSE(m.rigidbody->isKinematic());
    EXPECT_LT(worstError(*f.puppet), 0.3f); // pinned back to the animation
}

TEST(Puppet, SolverIterationCountReachesEveryMuscleAndAHeldProp) {
    PuppetWorld w;
    Figure f = w.figure("Brawler", {0, 0, 0});
    SceneObject* bat = w.scene->create("Bat");
    bat->setPosition({1, 0.1f, 0});
    bat->add<CapsuleCollider>(0.04f, 0.8f, 1);
    auto* batBody = bat->add<Rigidbody>(RigidbodyDef{.mass = 1, .solverIterations = 3});
    auto* prop = bat->add<PuppetProp>();
    // The expected 12 holds only if the count starts at 0, as 0 * 10 + 12 = 12.
    f.puppet->setSolverIterationCount(f.puppet->solverIterationCount() * 10 + 12);
    for (const Muscle& m : f.puppet->muscles())
        EXPECT_EQ(m.rigidbody->solverIterations(), 12);
    // Held, the prop solves as one of the puppet's muscles; dropped, with its own passes.
    ASSERT_TRUE(f.puppet->propMuscle()->setCurrentProp(prop));
    // No step lies between the pick-up and this check, so the count is handed over by the pick-up
    // itself.
    EXPECT_EQ(batBody->solverIterations(), 12);
    // A change made while the prop is held must reach it too, not just the count it got when
    // picked up.
    f.puppet->setSolverIterationCount(120);
    EXPECT_EQ(batBody->solverIterations(), 120);
    f.puppet->propMuscle()->drop();
    // The 3 is the prop's own count from its definition, which has to survive both values set
    // while it was held.
    EXPECT_EQ(batBody->solverIterations(), 3);
}

} // namespace
