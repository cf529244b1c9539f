// The hunt's rules in a whole in-process run: runners never stand still, the gun fires only
// at a runner in range and flies past the fallen to the living, the last kill during play
// wins with a pose and a cheer (and after the clock ran out does not), the player's Classic
// skin becomes the hunter's, and the Space key shakes the camera where a touch does not.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "gameplay/arena/health_bar.h"
#include "gameplay/arena/weapon.h"
#include "hunt_run.h"
#include "shell/game/global_info.h"

using namespace missionshooter_test;
using eng::Vec3;
using Quorrel::ModeGameState;

namespace {
constexpr int kSecond = 60; // frames
}

TEST(HuntRules, RunnersNeverStandStillAndOneArrivingHeadsOnInTheSameStep) {
    HuntRun r("shooter-wander", 3, {.gunDamage = 0}); // nobody falls: no kill holds the world still
    ASSERT_TRUE(r.play());
    // Every physics step moves each runner its full stride (a frame of one step is checked).
    std::vector<Vec3> last;
    for (size_t i = 0; i < r.arena()->enemies.size(); ++i)
        last.push_back(r.runner(i)->Body()->position());
    const float step = r.run.engine().time().fixedDeltaTime;
    double lastFixed = r.run.engine().time().fixedTime;
    int checked = 0;
    for (int f = 0; f < 3 * kSecond; ++f) {
        r.frames(1);
        const double fixedNow = r.run.engine().time().fixedTime;
        const bool oneStep = std::abs(fixedNow - lastFixed - step) < 1e-4;
        lastFixed = fixedNow;
        for (size_t i = 0; i < last.size(); ++i) {
            const MissionShooter::PlayerController* runner = r.runner(i);
            const Vec3 now = runner->Body()->position();
            if (oneStep) {
                ASSERT_NEAR(Quorrel::Arena::FlatDistance(now, last[i]), runner->speed * step, 0.01f)
                    << "runner " << i << " frame " << f;
                EXPECT_FLOAT_EQ(runner->character->animator()->getFloat("Speed"), runner->speed);
                ++checked;
            }
            last[i] = now;
        }
    }
    EXPECT_GT(checked, 1000);
    // One arriving: its new destination is drawn and it moves on with the next step.
    MissionShooter::PlayerController& runner = *r.runner(0);
    runner.targetPosition = runner.Body()->position();
    const Vec3 before = runner.Body()->position();
    r.frames(2);
    EXPECT_GT(Quorrel::Arena::FlatDistance(runner.targetPosition, before), 1) << "a new destination";
    EXPECT_GT(Quorrel::Arena::FlatDistance(runner.Body()->position(), before), 0) << "and on its way";
}

TEST(HuntRules, ARunnerOutOfRangeIsNeverShotAtAndThePlayerFacesTheStickOneInRangeIsShot) {
    HuntRun r("shooter-range", 4, {.totalRunners = 1});
    ASSERT_TRUE(r.play());
    MissionShooter::PlayerController& runner = *r.runner();
    MissionShooter::PlayerController& player = *r.player();
    const Vec3 p = player.Body()->position();
    // Visible across the arena, well beyond the gun's 5 m, running along it.
    HuntRun::placeRunner(runner, p + Vec3(-6, 0, 8), p + Vec3(6, 0, 8));
    r.stick(1, 0);
    for (int f = 0; f < kSecond; ++f) {
        r.frames(1);
        const float d = glm::distance(runner.Body()->position(), player.Body()->position());
        ASSERT_GT(d, player.weapon->attackRange) << "the set-up keeps the runner away";
    }
    EXPECT_EQ(r.shots(), 0);
    EXPECT_FLOAT_EQ(runner.curHealth, runner.health);
    EXPECT_GT(glm::dot(player.Body()->forward(), Vec3(1, 0, 0)), 0.97f) << "facing where the stick points";
    const Vec3 aim = player.aimPosition->position() - player.Body()->position();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(aim.x, 0, aim.z)), Vec3(1, 0, 0)), 0.97f) << "the aim goes ahead";

    // Three metres ahead: the gun turns on it and fires, at most every 0.2 s.
    r.stick(0, 0);
    const Vec3 q = player.Body()->position();
    HuntRun::placeRunner(runner, q + Vec3(3, 0, 0), q + Vec3(3, 0, 6));
    r.frames(kSecond / 2);
    EXPECT_GE(r.shots(), 1);
    EXPECT_LE(r.shots(), 3);
    EXPECT_LT(runner.curHealth, runner.health);
    EXPECT_FLOAT_EQ(runner.healthBar->fill(), std::max(runner.curHealth, 0.0f) / runner.health)
        << "the bar shows the hit at once";
}

TEST(HuntRules, ShotsFlyPastAFallenRunnerToTheNextOneBehindIt) {
    HuntRun r("shooter-corpse", 5, {.totalRunners = 2});
    ASSERT_TRUE(r.play());
    MissionShooter::PlayerController& player = *r.player();
    MissionShooter::PlayerController &near = *r.runner(0), &far = *r.runner(1);
    const Vec3 p = player.Body()->position();
    HuntRun::placeRunner(near, p + Vec3(0, 0, 2), p + Vec3(0, 0, 2.6f));
    HuntRun::placeRunner(far, p + Vec3(0, 0, 4.5f), p + Vec3(0, 0, 5.2f));
    near.Kill({0, 0, 1});
    far.speed = 0.01f; // it stays in the line of fire
    r.frames(kSecond);
    EXPECT_LT(far.curHealth, far.health) << "the body on the ground took no bullet meant for the living";
}

TEST(HuntRules, TheLastKillDuringPlayWinsWithAPoseAndACheerAndIsReportedTwoSecondsOn) {
    HuntRun r("shooter-win", 6, {.totalRunners = 3});
    ASSERT_TRUE(r.play());
    for (size_t i = 0; i < 3; ++i)
        r.runner(i)->GotDamage(20, {0, 0, 1000});
    r.frames(1);
    EXPECT_EQ(r.phase(), ModeGameState::End);
    EXPECT_EQ(r.mode()["killCounter"], "3/3");
    EXPECT_EQ(r.game()->sounds->PlayCount("cheer"), 1);
    const std::string pose(r.player()->character->animator()->currentStateName(0));
    EXPECT_EQ(pose.rfind("Win_", 0), 0u) << pose;
    EXPECT_FALSE(r.runner(0)->healthBar->object()->activeSelf()) << "a fallen runner's bar goes";
    const double ended = r.time();
    ASSERT_TRUE(r.run.until([&] { return r.run.shown(Quorrel::GlobalInfo::CompletePopup); }, 3));
    EXPECT_NEAR(r.time() - ended, 2, 0.1);
}

TEST(HuntRules, AtTimeOutAGuardShootsThePlayerAndTheLastKillThenGivesNoWin) {
    HuntRun r("shooter-timeout", 7, {.totalRunners = 2});
    ASSERT_TRUE(r.play());
    r.game()->timeLeft = 0.05f;
    ASSERT_TRUE(r.run.until([&] { return r.phase() != ModeGameState::Play; }, 1));
    EXPECT_EQ(r.phase(), ModeGameState::End) << "play ends the moment the clock reads zero";
    EXPECT_EQ(r.game()->sounds->PlayCount("shot"), 1);
    for (size_t i = 0; i < 2; ++i) // the runners fall before the bullet lands
        r.runner(i)->Kill({0, 0, 1});
    ASSERT_TRUE(r.run.until([&] { return r.run.shown(Quorrel::GlobalInfo::FailPopup); }, 3));
    EXPECT_FALSE(r.player()->alive());
    EXPECT_FALSE(r.run.shown(Quorrel::GlobalInfo::CompletePopup));
    EXPECT_EQ(r.game()->sounds->PlayCount("cheer"), 0);
    EXPECT_EQ(r.mode()["killCounter"], "2/2");
}

TEST(HuntRules, WithNoGunTheClockRunningOutStillKillsThePlayer) {
    HuntRun r("shooter-no-gun", 8, {.totalRunners = 1});
    ASSERT_TRUE(r.play());
    r.game()->guards = nullptr;
    r.game()->timeLeft = 0.05f;
    r.frames(4);
    EXPECT_FALSE(r.player()->alive());
    EXPECT_TRUE(r.run.until([&] { return r.run.shown(Quorrel::GlobalInfo::FailPopup); }, 3));
}

TEST(HuntRules, TheClassicSkinHuntsInTheHuntersGear) {
    HuntRun r("shooter-skin", 9, {.totalRunners = 1});
    ASSERT_TRUE(r.untilReady());
    ASSERT_EQ(r.state()["userData"].value("_currentSkinId", -1), 13)
        << "a fresh record wears the Classic skin";
    // Picked from the home menu: the shell's current mode is the hunt.
    ASSERT_EQ(r.run.request({{"cmd", "select"}, {"mode", "MissionShooter"}})["ok"], true);
    ASSERT_TRUE(r.untilReady());
    EXPECT_EQ(r.player()->character->skinConfig.id, 20);
}

TEST(HuntRules, TheSpaceKeyShakesTheCameraAndATouchDoesNot) {
    HuntRun r("shooter-space", 10, {.totalRunners = 1});
    ASSERT_TRUE(r.play());
    Quorrel::Arena::CameraController& cam = *r.arena()->cameraController;
    r.frames(30); // the start's shakes over
    ASSERT_FLOAT_EQ(cam._targetAmplitude, cam.IdleAmplitude);
    r.touch("down", {0.5f, 0.5f});
    r.frames(1);
    r.touch("up", {0.5f, 0.5f});
    r.frames(1);
    EXPECT_FLOAT_EQ(cam._targetAmplitude, cam.IdleAmplitude);
    r.run.request({{"cmd", "key"}, {"key", "space"}, {"phase", "down"}});
    r.frames(1);
    EXPECT_FLOAT_EQ(cam._targetAmplitude, cam.DefaultShakeAmplitude);
    r.run.request({{"cmd", "key"}, {"key", "space"}, {"phase", "up"}});
}
