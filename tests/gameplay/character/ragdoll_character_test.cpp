// Character on the active ragdoll: a hit knocks the figure over, a death flings it along
// the blow and leaves it lying.
#include <gtest/gtest.h>

#include "engine/anim/skeleton.h"
#include "engine/ragdoll/ragdoll.h"
#include "engine/render/components.h"
#include "gameplay/character/ragdoll_puppet.h"
#include "gameplay/gameplay_world.h"

using namespace Quorrel;
using eng::Vec3;

namespace {

// Runs one spawned character on physics-driven bodies, under gravity and above a floor, and checks
// how it stands, is knocked over, dies, respawns and is drawn. SetUp lays the floor before the
// character exists, initialises it and lets ten frames pass, so the tests begin with a figure that
// has had time to settle. Its fatal checks keep a test body from running when the puppet is not a
// ragdoll or has too few muscles, as the balance and pose checks rest on those bodies.
struct RagdollCharacter : ::testing::Test {
    gameplay_test::World world{{0, -9.81f, 0}, true};
    Character* c = nullptr;

    void SetUp() override {
        world.addFloor();
        c = world.spawn();
        ASSERT_NE(c, nullptr);
        c->Init();
        world.step(10);
        ASSERT_NE(dynamic_cast<RagdollPuppet*>(c->Puppet()), nullptr);
        ASSERT_GE(c->Puppet()->muscleCount(), 12);
    }
    Vec3 hips() const { return c->Puppet()->musclePosition(0); }
};

} // namespace

TEST_F(RagdollCharacter, StandsKinematicAfterInit) {
    EXPECT_EQ(c->Puppet()->mode(), PuppetMode::Kinematic);
    EXPECT_EQ(c->Puppet()->state(), PuppetState::Alive);
    EXPECT_NEAR(hips().y, 0.8f, 0.15f) << "figure at " << c->RigidbodyTransform()->position().y
                                       << " hips bone " << c->Puppet()->muscleTarget(0)->position().y;
    EXPECT_FALSE(c->CanRun()) << "balanced";
}

TEST_F(RagdollCharacter, AHardHitKnocksTheFigureOverAndItMayRunAgainWhileDown) {
    c->StartRun();
    world.step(20);
    // Both flags latch over the 120 frames (2 s): the figure may regain its balance before the
    // loop ends, so a look at the last frame alone could miss the fall.
    bool unbalanced = false, couldRun = false;
    c->Hit({0, 0, -2500});
    for (int i = 0; i < 120; ++i) {
        world.step();
        unbalanced = unbalanced || c->Puppet()->balanceState() != BalanceState::Balanced;
        couldRun = couldRun || c->CanRun();
    }
    EXPECT_TRUE(unbalanced);
    EXPECT_TRUE(couldRun);
}

TEST_F(RagdollCharacter, DeadEffectFlingsTheBodyAlongTheBlowAndItStaysDown) {
    c->StartRun();
    world.step(20);
    // Copied by value before the blow, so the distance flung is measured from where the hips were
    // at the moment of death.
    const Vec3 before = hips();
    c->DeadEffect({0, 0.3f, 1});
    EXPECT_EQ(c->Puppet()->state(), PuppetState::Dead);
    world.step(150);
    const Vec3 after = hips();
    EXPECT_GT(after.z - before.z, 0.5f) << "flung along +z";
    EXPECT_LT(after.y, 0.45f) << "lying on the ground";
    EXPECT_EQ(c->Puppet()->state(), PuppetState::Dead);
    // A respawn stands it up again where asked.
    c->Respawn({0, 0, 0}, eng::Quat(1, 0, 0, 0));
    world.step(5);
    EXPECT_EQ(c->Puppet()->state(), PuppetState::Alive);
    EXPECT_NEAR(hips().y, 0.8f, 0.15f);
}

TEST_F(RagdollCharacter, AFallingDeadFigureIsDrawnInItsBodiesPoseOfTheSameFrame) {
    auto* puppet = dynamic_cast<RagdollPuppet*>(c->Puppet());
    eng::PuppetMaster& master = *puppet->master();
    // Switched off and on again, the puppet now late-updates after the figure's parts.
    master.setEnabled(false);
    master.setEnabled(true);
    c->StartRun();
    world.step(20);
    c->DeadEffect({0, 0.3f, 1});
    auto* skeleton = c->figure()->get<eng::Skeleton>();
    auto* body = c->figure()->findChild("Body")->get<eng::MeshRenderer>();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(body, nullptr);
    // Sized once for the whole skeleton; skinMatrices refills it after each tick with the matrices
    // that the renderer's own are compared with.
    std::vector<eng::Mat4> now(static_cast<size_t>(skeleton->boneCount()));
    for (int frame = 0; frame < 30; ++frame) {
        world.step(); // the bodies fly: a frame behind would be centimetres off
        ASSERT_EQ(body->bones.size(), now.size());
        skeleton->skinMatrices(now.data(), skeleton->boneCount());
        for (const eng::Muscle& m : master.muscles()) {
            const eng::Quat r = m.object->rotation();
            // Takes the bone offset, turned by the body's rotation, off the body's position.
            // Unrotated, a body at y = 1 with an offset of 0.1 in y puts the bone at y = 0.9.
            const Vec3 shown = m.object->position() - r * m.boneOffset;
            EXPECT_NEAR(glm::distance(skeleton->bone(m.bone)->position(), shown), 0, 1e-3f)
                << "bone " << m.name << " frame " << frame;
            // Column 3 of a glm matrix holds its translation, so this compares where the bone's
            // matrix moves things, not how it turns them.
            const Vec3 drawn(body->bones[size_t(m.bone)][3]);
            EXPECT_NEAR(glm::distance(drawn, Vec3(now[size_t(m.bone)][3])), 0, 1e-4f)
                << "drawn bone " << m.name << " frame " << frame;
        }
    }
}
