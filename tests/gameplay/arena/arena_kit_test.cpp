// The arena combat kit's pieces on their own: the camera's shake and zoom, the look clamp,
// the health bar, the melee weapon's swing and hit rules, the gun's shot and the projectile.
#include <gtest/gtest.h>

#include "data/log_capture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "gameplay/arena/aim_math.h"
#include "gameplay/arena/arena_world.h"
#include "gameplay/arena/health_bar.h"
#include "gameplay/arena/projectile.h"
#include "gameplay/arena/ranged_weapon.h"

using namespace arena_test;
using eng::Vec3;

// --- camera

struct DistanceCase {
    // Without a value the mode has no framing range, and a request then leaves the distance as it
    // was.
    std::optional<CameraDistanceRange> range;
    float asked, expected;
};

class CameraDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(CameraDistance, ClampsToTheModesRange) {
    ArenaWorld a;
    const DistanceCase& c = GetParam();
    a.camera->distanceRange = c.range;
    // A known start of 12 shows the difference between ignoring a request and passing it on: with
    // no range, asking for 30 must still read 12.
    a.camera->object()->get<eng::VirtualCamera>()->cameraDistance = 12;
    a.camera->UpdateCameraDistance(c.asked);
    EXPECT_FLOAT_EQ(a.camera->object()->get<eng::VirtualCamera>()->cameraDistance, c.expected);
}

// The two ranges meet at 15, so the same request tells them apart: 4 becomes 10 in the first and
// 15 in the second.
const CameraDistanceRange kFinalRound{10, 15}, kNightKilling{15, 20};
INSTANTIATE_TEST_SUITE_P(
    Arena, CameraDistance,
    ::testing::Values(DistanceCase{kFinalRound, 4, 10}, DistanceCase{kFinalRound, 30, 15},
                      DistanceCase{kFinalRound, 12.5f, 12.5f}, DistanceCase{kNightKilling, 4, 15},
                      DistanceCase{kNightKilling, 30, 20}, DistanceCase{kNightKilling, 17, 17},
                      // no framing range: the camera keeps its distance
                      DistanceCase{std::nullopt, 30, 12}));

TEST(ArenaCamera, AKillShakeJumpsTheAmplitudeGlidesTheFrequencyAndSettlesBackAtIdle) {
    ArenaWorld a;
    a.world.step(); // the camera reads its idle gains as the scene starts
    EXPECT_FLOAT_EQ(a.camera->IdleAmplitude, 0.1f);
    a.camera->Shaking();
    a.world.step();
    // One step is enough for the amplitude to reach its shake value, while the frequency has only
    // set out from 1 toward 10.
    EXPECT_FLOAT_EQ(a.noise->amplitudeGain, 0.5f);
    EXPECT_GT(a.noise->frequencyGain, 1.0f);
    EXPECT_LT(a.noise->frequencyGain, 10.0f) << "the frequency glides toward the shake's";
    a.seconds(0.25f); // past the 0.2 s shake
    EXPECT_FLOAT_EQ(a.noise->amplitudeGain, 0.1f);
    // The frequency also glides on the way back, so it gets two seconds and a tolerance where the
    // amplitude is compared directly.
    a.seconds(2);
    EXPECT_NEAR(a.noise->frequencyGain, 1.0f, 0.01f);
}

TEST(ArenaCamera, ARememberedShakeGivesWayToTheNextAndChannelsFilterRequests) {
    ArenaWorld a;
    a.world.step();
    a.camera->Channel = 2;
    // The second to last argument is the channel. 3 does not match the camera's 2, so the idle
    // amplitude stays.
    a.camera->OnCameraShakeEvent(1, 2, 20, 0, 0, 0, false, 3, false); // another channel
    a.world.step();
    EXPECT_FLOAT_EQ(a.noise->amplitudeGain, 0.1f);
    a.camera->OnCameraShakeEvent(1, 2, 20, 0, 0, 0, false, 2, false);
    a.seconds(0.5f);
    a.camera->ShakeCamera(0.3f, 3, 20, false, false); // replaces the 1 s shake
    // By now 0.9 s have passed since the 1 s shake began, and the 0.3 s one that replaced it is
    // over. An amplitude of 2 here would mean the first shake was still running.
    a.seconds(0.4f);
    EXPECT_FLOAT_EQ(a.noise->amplitudeGain, 0.1f) << "the replaced shake no longer holds the gains";
    a.camera->OnCameraShakeEvent(0, 4, 20, 0, 0, 0, true, -1, false); // every channel, until stopped
    // The duration was 0, so three seconds at amplitude 4 show that the flag, not the time, keeps
    // this shake going.
    a.seconds(3);
    EXPECT_FLOAT_EQ(a.noise->amplitudeGain, 4);
    a.camera->OnCameraShakeStopEvent(2);
    a.world.step();
    EXPECT_FLOAT_EQ(a.noise->amplitudeGain, 0.1f);
}

// --- the look clamp

struct ClampCase {
    // The direction is held to a cone around center, with maxAngle in degrees. Neither vector has
    // to be of unit length.
    Vec3 direction, center;
    float maxAngle;
    Vec3 expected;
};

class LookClamp : public ::testing::TestWithParam<ClampCase> {};

// Beyond the limit the expected result lies on the straight line between the two unit vectors, at
// maxAngle divided by the actual angle. With 60 against 90 that is 2/3, giving (2/3, 0, 1/3). The
// result is shorter than unit length, so a caller that needs a pure direction has to normalise it.
TEST_P(LookClamp, KeepsDirectionsWithinTheAngleAndStepsTowardTheOthers) {
    const ClampCase& c = GetParam();
    const Vec3 got = ClampVector(c.direction, c.center, c.maxAngle);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Arena, LookClamp,
                         ::testing::Values(
                             // within the angle: unchanged, length and all
                             ClampCase{{0, 0, 3}, {0, 0, 1}, 60, {0, 0, 3}},
                             ClampCase{{1, 0, 1}, {0, 0, 2}, 60, {1, 0, 1}},
                             // exactly at the angle: unchanged
                             ClampCase{{1, 0, 0}, {0, 0, 1}, 90, {1, 0, 0}},
                             // 90 degrees against 60: two thirds of the way from c to d
                             ClampCase{{1, 0, 0}, {0, 0, 1}, 60, {2.0f / 3, 0, 1.0f / 3}},
                             // straight behind (180) against 60: a third of the way, through the middle
                             ClampCase{{0, 0, -5}, {0, 0, 1}, 60, {0, 0, 1.0f / 3}},
                             // lengths do not matter beyond the angle
                             ClampCase{{-4, 0, 0}, {0, 0, 0.5f}, 45, {-0.5f, 0, 0.5f}}));

// --- the health bar

TEST(ArenaHealthBar, ASecondSlideOverridesTheFirstAndAForcedOneJumps) {
    ArenaWorld a;
    HealthBar* bar = HealthBar::Build(*a.world.scene, nullptr);
    // Starting from invisible shows that SetHealth itself brings the bar into view.
    bar->canvasGroup->alpha = 0;
    // A forced value is there at once, so it is read without a step in between.
    bar->SetHealth(1, true);
    EXPECT_FLOAT_EQ(bar->fill(), 1);
    EXPECT_FLOAT_EQ(bar->canvasGroup->alpha, 1);
    bar->SetHealth(0.6f, false);
    // Three steps leave the first slide under way when the second begins. If both kept running,
    // the bar could end at 0.6 instead of 0.2.
    a.world.step(3);
    bar->SetHealth(0.2f, false);
    a.seconds(0.3f);
    EXPECT_FLOAT_EQ(bar->fill(), 0.2f);
    bar->SetHealth(0.7f, false);
    bar->SetHealth(-0.5f, true); // never below empty, and the slide is stopped
    // The wait gives a slide toward 0.7 time to show itself, had the forced call not stopped it.
    a.seconds(0.3f);
    EXPECT_FLOAT_EQ(bar->fill(), 0);
}

// --- the melee weapon

struct MeleeTest : ::testing::Test {
    ArenaWorld a;
    MeleeWeapon* weapon = nullptr;
    void SetUp() override {
        a.begin();
        // The fighter holds its weapon by a more general type, and these tests need the melee
        // weapon's own members. If the cast fails, the assertion in SetUp keeps the test body from
        // running on a null pointer.
        weapon = dynamic_cast<MeleeWeapon*>(a.player().weapon.get());
        ASSERT_NE(weapon, nullptr);
    }
    eng::Collider& bodyOf(Fighter& f) { return *f.Body()->get<eng::Collider>(); }
    // Counts through the recording mode, so a hit that the arena does not report as a sound is not
    // seen here.
    int hitSounds() const { return a.mode->played("hit"); }
};

TEST_F(MeleeTest, ASwingIsRefusedWhileTheCooldownRunsAndLeavesTheVolumeAlone) {
    Quorrel::Character& c = *a.player().character;
    ASSERT_TRUE(weapon->Shoot(c));
    EXPECT_TRUE(weapon->attacking());
    EXPECT_FLOAT_EQ(weapon->timeCooldown, 0.2f);
    EXPECT_EQ(a.mode->played("swing"), 1);
    // The volume is switched off by hand while the cooldown still runs. If the refused swing
    // touched it, attacking() would be true again.
    weapon->attackArea->object()->setActive(false);
    EXPECT_FALSE(weapon->Shoot(c));
    EXPECT_FALSE(weapon->attacking());
    EXPECT_EQ(a.mode->played("swing"), 1) << "a refused swing makes no sound";
    // 0.25 s is just past the 0.2 s cooldown.
    a.seconds(0.25f);
    EXPECT_TRUE(weapon->Shoot(c));
}

TEST_F(MeleeTest, TheHitVolumeLivesForTheChosenSwingsDuration) {
    for (int i = 0; i < 6; ++i) {
        // Clearing the cooldown lets every pass start a swing whatever the last one left behind.
        weapon->timeCooldown = 0;
        ASSERT_TRUE(weapon->Shoot(*a.player().character));
        const float duration = weapon->attackArea->activeDuration;
        // Either of the template's two swings may be chosen, so the test reads the duration from
        // the volume and checks 0.05 s before and after its end.
        ASSERT_TRUE(duration == 0.5f || duration == 0.4f);
        a.seconds(duration - 0.05f);
        EXPECT_TRUE(weapon->attacking());
        a.seconds(0.1f);
        EXPECT_FALSE(weapon->attacking());
    }
}

TEST_F(MeleeTest, OnlyATaggedColliderOfAnEnemyNotInvincibleIsHurt) {
    Fighter& enemy = a.enemy();
    eng::Collider& body = bodyOf(enemy);
    // The player's health is compared with this value too, which works because both fighters start
    // with the same health.
    const float full = enemy.curHealth;

    // First the right body with the wrong tag: being an enemy is not enough.
    body.object()->setTag("Untagged");
    weapon->TriggerEnter(body);
    EXPECT_FLOAT_EQ(enemy.curHealth, full);
    body.object()->setTag("Enemy");

    weapon->TriggerEnter(bodyOf(a.player())); // the right tag would not help: wrong side
    a.player().Body()->setTag("Enemy");
    weapon->TriggerEnter(bodyOf(a.player()));
    EXPECT_FLOAT_EQ(a.player().curHealth, full);

    // The opposite case, a right tag on a collider that belongs to no fighter. The weapon must
    // cope with finding no owner.
    eng::SceneObject* stray = a.world.scene->create("Stray");
    stray->setTag("Enemy");
    weapon->TriggerEnter(*stray->add<eng::BoxCollider>()); // tagged, but nobody's body
    EXPECT_EQ(hitSounds(), 0) << "nothing was hit";

    // Tag, side and invincibility all allow this hit, and it costs the setup's default damage of
    // 4.
    weapon->TriggerEnter(body);
    EXPECT_FLOAT_EQ(enemy.curHealth, full - 4);
    EXPECT_EQ(hitSounds(), 1);
    EXPECT_TRUE(enemy.invincibility());
    weapon->TriggerEnter(body);
    EXPECT_FLOAT_EQ(enemy.curHealth, full - 4) << "invincible for the rest of the swing";
    EXPECT_EQ(hitSounds(), 1);
}

// --- the gun

struct GunTest : ::testing::Test {
    ArenaWorld a;
    RangedWeapon* gun = nullptr;
    eng::LineRenderer* tracer = nullptr;
    void SetUp() override {
        a.begin();
        eng::SceneObject* hand = a.player().Body();
        eng::SceneObject* g = a.world.scene->create("Gun", hand);
        g->setLocalPosition({0, 1.2f, 0.5f});
        gun = g->add<RangedWeapon>();
        gun->projectileSpawnPosition = g;
        gun->enemyType = PlayerType::BOT;
        // The tracer of a miss is expected at twice this range, so 5 gives the 10 m checked below.
        gun->attackRange = 5;
        tracer = g->add<eng::LineRenderer>();
        // The tracer starts switched off, so finding it on means that a shot did it.
        tracer->setEnabled(false);
        gun->missle = tracer;
        // The gun takes the place of the melee weapon from the template.
        a.player().weapon = gun;
    }
    int impactsOut() const {
        int n = 0;
        // The pool may hold empty entries and impacts waiting to be used again, so only active
        // ones count as out.
        for (auto& b : a.arena->bulletImpactsPool)
            n += b && b->object()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(GunTest, AMissLeavesAHorizontalTracerTwiceTheRangeForAFlashAndNoImpact) {
    a.enemy().object()->setActive(false); // nobody in the line of fire
    const Vec3 muzzle = gun->object()->position();
    // With the height dropped, the offset (3, 4, 3) is a diagonal with equal x and z, which the
    // tracer's ends must show.
    gun->Shoot(muzzle + Vec3(3, 4, 3)); // aimed up and to the side: the shot stays level
    ASSERT_TRUE(tracer->enabled());
    ASSERT_EQ(tracer->points.size(), 2u);
    const Vec3 from = tracer->points[0], to = tracer->points[1];
    EXPECT_NEAR(glm::distance(from, muzzle), 0, 1e-4f);
    EXPECT_NEAR(to.y, from.y, 1e-4f) << "horizontal";
    EXPECT_NEAR(glm::distance(from, to), 10, 1e-3f);
    EXPECT_NEAR(to.x - from.x, to.z - from.z, 1e-3f) << "toward the aim point";
    EXPECT_EQ(impactsOut(), 0);
    // The flash is still there after two steps and gone after four, so it lasts between 0.033 and
    // 0.067 s.
    a.world.step(2); // 0.033 s
    EXPECT_TRUE(tracer->enabled());
    a.world.step(2); // 0.067 s
    EXPECT_FALSE(tracer->enabled());
}

TEST_F(GunTest, AHitHurtsTheEnemyPutsAnImpactOnItAndEndsTheTracerThere) {
    Fighter& enemy = a.enemy();
    a.world.step(); // the bodies join the physics world
    const Vec3 body = enemy.Body()->position();
    gun->damage = 3;
    gun->Shoot(body + Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(enemy.curHealth, enemy.health - 3);
    EXPECT_EQ(impactsOut(), 1);
    ASSERT_EQ(tracer->points.size(), 2u);
    // The distance is taken flat because the shot travels level from the muzzle, not at the height
    // of the body's position.
    EXPECT_LT(FlatDistance(tracer->points[1], body), 0.5f) << "the tracer ends on the body";
    // No step runs between the shots, so none of the cooldown has passed.
    gun->Shoot(body);
    EXPECT_FLOAT_EQ(enemy.curHealth, enemy.health - 3) << "the cooldown holds the second shot";
}

TEST(ArenaProjectile, FliesToItsTargetAtItsSpeedThenSwitchesOff) {
    ArenaWorld a;
    eng::SceneObject* o = a.world.scene->create("Shot");
    auto* p = o->add<Projectile>();
    p->speed = 30;
    // Switched off first, so that MoveToTarget has to switch it on.
    o->setActive(false);
    p->MoveToTarget({0, 1, 0}, {0, 1, 15}); // half a second away
    EXPECT_TRUE(o->activeSelf());
    a.seconds(0.25f);
    // At half the time an ease-out of 1 - (1 - 0.5)^2 gives 0.75, and 0.75 of 15 m is 11.25 m.
    EXPECT_NEAR(o->position().z, 11.25f, 0.6f) << "halfway in time, three quarters there (eased out)";
    a.seconds(0.3f);
    EXPECT_FALSE(o->activeSelf());
    // The position is read after the switch-off: the flight has to finish on the target, not one
    // step short of it.
    EXPECT_NEAR(o->position().z, 15, 1e-3f);
}
