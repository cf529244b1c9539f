// The rules of red light, green light in a whole in-process run on a fresh data folder:
// the revive cut-off near the end of the clock, the shooting at time-out, the first-game
// hint's freeze, the pressure rule and the shortening look-aways.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/world_label.h"
#include "modes/redlight/course_markers.h"
#include "red_light_run.h"
#include "shell/game/global_info.h"
#include "ui/screens/fail_popup.h"

using namespace redlight_test;
using RedLightGreenLight::PlayerController;
using RedLightGreenLight::PlayerState;

namespace {

// Plays until the hint has come and gone, so the rule under test runs undisturbed.
void playPastTutorial(RedLightRun& r) {
    ASSERT_TRUE(r.play());
    ASSERT_TRUE(r.run.until([&] { return r.game()->gameState == GameState::Tutorial; }, 4));
    r.dismissTutorial();
    ASSERT_EQ(r.game()->gameState, GameState::Playing);
}

void everyBotNeverDies(RedLightRun& r) {
    for (auto& runner : r.game()->players)
        if (runner.get() != r.player()) runner->neverDie = true;
}

TEST(RedLightRules, TheFirstGameHintFreezesPlayAfterTwoSecondsAndTheNextTouchEndsItInTheSameFrame) {
    RedLightRun r("redlight-tutorial");
    ASSERT_TRUE(r.play());
    ASSERT_TRUE(r.run.until([&] { return r.game()->gameState == GameState::Tutorial; }, 4));
    EXPECT_GT(r.game()->timePlaying, 2.0f);
    EXPECT_LT(r.game()->timePlaying, 2.0f + 1.0f / 30);
    EXPECT_EQ(r.run.engine().time().timeScale, 0.0f);
    const float z = r.player()->bodyZ(), clock = r.game()->timeLeft;
    r.frames(30);
    EXPECT_EQ(r.game()->gameState, GameState::Tutorial);
    EXPECT_FLOAT_EQ(r.player()->bodyZ(), z) << "frozen";
    EXPECT_FLOAT_EQ(r.game()->timeLeft, clock);
    r.hold(true);
    r.frames(1);
    EXPECT_EQ(r.game()->gameState, GameState::Playing);
    EXPECT_EQ(r.run.engine().time().timeScale, 1.0f);
    r.hold(false);
    r.frames(200);
    EXPECT_NE(r.game()->gameState, GameState::Tutorial) << "shown once per match";
}

struct ReviveCase {
    float clockAtWatch; // s left when the watch starts
    bool offered;
};

class RedLightReviveCutOff : public ::testing::TestWithParam<ReviveCase> {};

TEST_P(RedLightReviveCutOff, AReviveIsOfferedOnlyWithMoreThanFiveSecondsLeft) {
    RedLightRun r("redlight-cutoff");
    playPastTutorial(r);
    r.game()->timeLeft = GetParam().clockAtWatch;
    r.doll()->ForceAttack(3);
    // Running on: shot when the watch begins (1 s), the loss reported 1 s later.
    ASSERT_TRUE(r.run.until([&] { return r.run.shown(Quorrel::GlobalInfo::FailPopup); }, 4));
    const float left = r.game()->timeLeft;
    EXPECT_EQ(left > 5, GetParam().offered) << left << " s left";
    auto* fail = r.run.screen<Quorrel::FailPopup>(Quorrel::GlobalInfo::FailPopup);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->reviveButton->activeInHierarchy(), GetParam().offered) << left << " s left";
}

INSTANTIATE_TEST_SUITE_P(Clock, RedLightReviveCutOff,
                         ::testing::Values(ReviveCase{7.5f, true}, ReviveCase{6.5f, false},
                                           ReviveCase{5.0f, false}));

TEST(RedLightRules, AtTimeOutEveryoneStillOnTheCourseIsShotInTheFirstFrameOfTheAttack) {
    RedLightRun r("redlight-timeout");
    playPastTutorial(r);
    // Let the doll look away for a while, the player standing still.
    r.doll()->Revive();
    r.doll()->curAttackCooldownTiming = 100;
    r.hold(true);
    r.frames(30);
    r.game()->timeLeft = 0.5f;
    ASSERT_TRUE(r.run.until([&] { return r.dollState() == DollState::StartAttack; }, 1))
        << "time-out forces a watch";
    ASSERT_TRUE(r.run.until([&] { return r.dollState() == DollState::Attacking; }, 1.1));
    for (auto& runner : r.game()->players)
        EXPECT_TRUE(runner->alive()) << "nobody shot before the doll acts";
    r.frames(1);
    int shot = 0;
    for (auto& runner : r.game()->players) {
        EXPECT_FALSE(runner->alive()) << runner->nameTag->text << " still standing at z " << runner->bodyZ();
        shot += !runner->alive();
    }
    EXPECT_EQ(shot, 11);
    EXPECT_FALSE(r.player()->alive()) << "the player too, standing still";
}

struct PressureCase {
    int alive; // runners left alive, the player among them
    bool fires;
};

class RedLightPressure : public ::testing::TestWithParam<PressureCase> {};

TEST_P(RedLightPressure, FiresOnlyWithMoreThanFiveAlive) {
    RedLightRun r("redlight-pressure");
    playPastTutorial(r);
    everyBotNeverDies(r);
    int toKill = 11 - GetParam().alive;
    for (auto& runner : r.game()->players)
        if (toKill > 0 && runner.get() != r.player()) {
            runner->Kill();
            --toKill;
        }
    // The player stands at the start: last of everyone alive for the whole test.
    r.hold(true);
    const int before = r.game()->pressureAttacks;
    r.frames(60 * 18); // over 10 s, then long enough to see a look-away
    if (GetParam().fires) {
        EXPECT_GT(r.game()->playerRankTopDuration, 10.0f);
        EXPECT_GT(r.game()->pressureAttacks, before);
    } else {
        EXPECT_EQ(r.game()->playerRankTopDuration, 0.0f);
        EXPECT_EQ(r.game()->pressureAttacks, before);
    }
    EXPECT_TRUE(r.player()->alive());
}

INSTANTIATE_TEST_SUITE_P(Alive, RedLightPressure,
                         ::testing::Values(PressureCase{11, true}, PressureCase{6, true},
                                           PressureCase{5, false}));

TEST(RedLightRules, LookAwaysShortenByTheDropPercentageDownToTheFloor) {
    RedLightRun r("redlight-cooldown");
    playPastTutorial(r);
    everyBotNeverDies(r);
    r.player()->neverDie = true;
    // Five left alive: the pressure rule stays out of it.
    int toKill = 6;
    for (auto& runner : r.game()->players)
        if (toKill > 0 && runner.get() != r.player()) runner->Kill(), --toKill;
    r.hold(true); // standing at the start, far from the finish
    // Short watches so many look-aways pass.
    r.doll()->minAttackDuration = r.doll()->maxAttackDuration = 0.3f;
    r.doll()->Init();
    const float first = r.doll()->attackCooldown, drop = r.doll()->dropCooldownPercentage / 100,
                floor = r.doll()->minAttackCooldown;
    ASSERT_GT(drop, 0);
    float expected = first, next = first;
    for (int k = 0; k < 9; ++k) {
        ASSERT_EQ(r.dollState(), DollState::Idle);
        const double start = r.time();
        ASSERT_TRUE(r.run.until([&] { return r.dollState() != DollState::Idle; }, 10))
            << "look-away " << k << ": game " << RedLightGreenLight::ToString(r.game()->gameState) << ", "
            << r.doll()->curAttackCooldownTiming << " s left";
        EXPECT_NEAR(r.time() - start, expected, 0.05) << "look-away " << k;
        next *= 1 - drop;
        EXPECT_NEAR(r.doll()->curAttackCooldown, next, 1e-4f);
        expected = std::max(next, floor);
        ASSERT_TRUE(r.run.until([&] { return r.dollState() == DollState::Idle; }, 3))
            << "watch " << k << ": " << RedLightGreenLight::ToString(r.dollState()) << ", game "
            << RedLightGreenLight::ToString(r.game()->gameState) << ", " << r.doll()->curAttackDuration
            << " s left";
    }
    EXPECT_FLOAT_EQ(expected, floor) << "nine watches bring 5 s down to the floor";
}

TEST(RedLightRules, ARunnerPastTheFinishIsNeverShotEvenAtTimeOut) {
    RedLightRun r("redlight-finished");
    playPastTutorial(r);
    PlayerController* me = r.player();
    // A sprint to the line, never counted as moving on the way.
    me->neverDie = true;
    me->speed = 60;
    ASSERT_TRUE(r.run.until([&] { return me->playerState == PlayerState::Success; }, 5));
    r.game()->timeLeft = 0.1f;
    ASSERT_TRUE(r.run.until([&] { return r.dollState() == DollState::Attacking; }, 2));
    r.frames(2);
    EXPECT_TRUE(me->alive()) << "at z " << me->bodyZ();
    int shot = 0;
    for (auto& runner : r.game()->players)
        shot += !runner->alive();
    EXPECT_EQ(shot, 10) << "the bots still on the course are shot";
}

// A runner on screen is on the full ragdoll only while something can knock it about: a
// figure within reach, its balance lost, or its death.
TEST(RedLightRules, ARunnerIsOnTheRagdollOnlyWhileSomethingCanTouchIt) {
    using Quorrel::PuppetMode;
    RedLightRun r("redlight-ragdoll");
    playPastTutorial(r);
    for (auto& runner : r.game()->players)
        runner->neverDie = true;
    r.hold(true); // the player stands at the start
    PlayerController* me = r.player();
    PlayerController* bot = r.game()->players[1].get();
    auto mode = [](const PlayerController* p) { return p->character()->Puppet()->mode(); };
    auto standBotAt = [&](float dx) {
        const eng::Vec3 at = me->bodyZ() * eng::kForward + eng::Vec3(me->body()->position().x + dx, 0, 0);
        bot->speed = 0;
        bot->character()->Respawn({at.x, bot->object()->position().y, at.z}, bot->object()->rotation());
    };
    r.frames(90);
    ASSERT_TRUE(me->isVisible());
    EXPECT_EQ(mode(me), PuppetMode::Kinematic) << "alone in its lane";

    standBotAt(1.0f);
    r.frames(3);
    EXPECT_EQ(mode(me), PuppetMode::Active);
    EXPECT_EQ(mode(bot), PuppetMode::Active);

    standBotAt(3.0f);
    r.frames(30); // half a second: still held on the ragdoll
    EXPECT_EQ(mode(me), PuppetMode::Active);
    r.frames(60);
    EXPECT_EQ(mode(me), PuppetMode::Kinematic);
    EXPECT_EQ(mode(bot), PuppetMode::Kinematic);
    ASSERT_TRUE(bot->isVisible());

    bot->neverDie = false;
    bot->Kill();
    r.frames(2);
    EXPECT_EQ(mode(bot), PuppetMode::Active);
    EXPECT_EQ(bot->character()->Puppet()->state(), Quorrel::PuppetState::Dead);
}

TEST(RedLightRules, ARestartRecallsTheBulletsStillFlying) {
    RedLightRun r("redlight-recall");
    playPastTutorial(r);
    auto anyActive = [](const auto& pool) {
        for (const auto& item : pool)
            if (item && item->object()->activeSelf()) return true;
        return false;
    };
    // Never holding: the first watch shoots the player (and whoever else moves).
    ASSERT_TRUE(r.run.until([&] { return anyActive(r.doll()->guards->bullets); }, 30));
    EXPECT_TRUE(anyActive(r.doll()->guards->impacts));
    r.game()->ResetGame();
    EXPECT_FALSE(anyActive(r.doll()->guards->bullets));
    EXPECT_FALSE(anyActive(r.doll()->guards->impacts));
    r.frames(30); // no old flight lands in the new match
    EXPECT_FALSE(anyActive(r.doll()->guards->bullets));
    EXPECT_FALSE(anyActive(r.doll()->guards->impacts));
}

} // namespace

// The screen names the light in words, beside a mark whose shape differs, whatever the
// colours look like to the player: the named light is the one the doll is in.
TEST(RedLightRules, TheLightOnScreenIsNamedInWordsThroughAWatchAndBack) {
    RedLightRun r("redlight-light-words");
    playPastTutorial(r);
    everyBotNeverDies(r);
    r.player()->neverDie = true;
    r.doll()->minAttackDuration = r.doll()->maxAttackDuration = 0.3f;
    r.doll()->Init();
    const auto shownWord = [&]() -> std::string {
        const bool red = r.game()->redScreen->object()->activeInHierarchy();
        const bool green = r.game()->greenScreen->object()->activeInHierarchy();
        if (red == green) return red ? "both" : "none";
        eng::SceneObject* screen = (red ? r.game()->redScreen : r.game()->greenScreen)->object();
        eng::SceneObject* word = screen->findDeep("Word");
        return word && word->activeInHierarchy() ? word->get<eng::Text>()->text : "no word";
    };
    EXPECT_EQ(shownWord(), "GREEN LIGHT");
    ASSERT_TRUE(r.run.until([&] { return r.dollState() != DollState::Idle; }, 20));
    r.frames(1);
    EXPECT_EQ(shownWord(), "RED LIGHT");
    ASSERT_TRUE(r.run.until([&] { return r.dollState() == DollState::Idle; }, 3));
    r.frames(1);
    EXPECT_EQ(shownWord(), "GREEN LIGHT");
}
