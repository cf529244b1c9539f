// The final round's rules in a whole in-process run: the clock running out ends play at
// once (a last kill then gives no win), the authored data the mode copes with (fewer spawn
// points than opponents, no gun at time-out), the counter of a duel of several, and the
// rain over the camera, wrapping without a seam.
#include <gtest/gtest.h>

#include "data/log_capture.h"
#include "engine/render/components.h"
#include "final_round_run.h"
#include "modes/finalround/rain.h"
#include "shell/game/global_info.h"

using namespace finalround_test;
using Quorrel::ModeGameState;

TEST(FinalRoundRules, AtTimeOutAGuardShootsThePlayerAndALastKillThenGivesNoWin) {
    FinalRoundRun r("finalround-timeout", 4);
    ASSERT_TRUE(r.play());
    r.game()->timeLeft = 0.05f;
    ASSERT_TRUE(r.run.until([&] { return r.phase() != ModeGameState::Play; }, 1));
    EXPECT_EQ(r.phase(), ModeGameState::End) << "play ends the moment the clock reads zero";
    EXPECT_FLOAT_EQ(r.game()->timeLeft, 0);
    EXPECT_TRUE(r.player()->alive()) << "the bullet is still in the air";
    EXPECT_EQ(r.game()->sounds->PlayCount("shot"), 1);
    r.opponent()->Kill({0, 0, 1}); // the opponent falls before the bullet lands
    ASSERT_TRUE(r.run.until([&] { return r.run.shown(Quorrel::GlobalInfo::FailPopup); }, 3));
    EXPECT_FALSE(r.player()->alive());
    EXPECT_FLOAT_EQ(r.player()->curHealth, 0);
    EXPECT_FALSE(r.run.shown(Quorrel::GlobalInfo::CompletePopup));
    EXPECT_EQ(r.mode()["killCounter"], "1/1");
}

TEST(FinalRoundRules, WithNoGunTheClockRunningOutStillKillsThePlayerWithoutAShot) {
    FinalRoundRun r("finalround-no-gun", 4);
    ASSERT_TRUE(r.play());
    r.game()->guards = nullptr; // the scene's guards are not there
    LogCapture log;
    r.game()->timeLeft = 0.05f;
    r.frames(4);
    EXPECT_FALSE(r.player()->alive());
    EXPECT_TRUE(log.contains("no guard has a gun"));
    EXPECT_EQ(r.game()->sounds->PlayCount("shot"), 0);
    EXPECT_TRUE(r.run.until([&] { return r.run.shown(Quorrel::GlobalInfo::FailPopup); }, 3));
}

TEST(FinalRoundRules, ThreeOpponentsOnOneSpawnPointStandApartAndAllMustFallForTheWin) {
    LogCapture log;
    FinalRoundRun r("finalround-crowd", FinalRoundDef(5, {.totalEnemies = 3, .spawnPoints = 1}));
    ASSERT_TRUE(r.play());
    EXPECT_TRUE(log.contains("1 spawn points for 3 opponents"));
    ASSERT_EQ(r.arena()->enemies.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j)
            EXPECT_GE(Quorrel::Arena::FlatDistance(r.opponent(i)->object()->position(),
                                                   r.opponent(j)->object()->position()),
                      1.4f);
    EXPECT_EQ(r.mode()["killCounter"], "0/3");
    r.opponent(0)->Kill({0, 0, 1});
    r.opponent(2)->Kill({0, 0, 1});
    r.frames(2);
    EXPECT_EQ(r.mode()["killCounter"], "2/3");
    EXPECT_EQ(r.phase(), ModeGameState::Play) << "one opponent still stands";
    r.opponent(1)->Kill({0, 0, 1});
    r.frames(2);
    EXPECT_EQ(r.mode()["killCounter"], "3/3");
    EXPECT_EQ(r.phase(), ModeGameState::End);
    EXPECT_TRUE(r.run.until([&] { return r.run.shown(Quorrel::GlobalInfo::CompletePopup); }, 2));
}

TEST(FinalRoundRules, TheRainFollowsTheCameraAcrossTheCourtAndWrapsWithoutASeam) {
    FinalRoundRun r("finalround-rain", 6);
    ASSERT_TRUE(r.play());
    r.stick(1, 0.4f);
    r.frames(90);
    const eng::Vec3 cam = eng::Camera::main()->object()->position();
    const eng::SceneObject* rain = r.game()->rain.get();
    // Where the camera stood at the frame's start: a frame's walk at most behind it.
    EXPECT_NEAR(rain->position().x, cam.x + r.game()->rainOffset.x, 0.25f);
    EXPECT_NEAR(rain->position().z, cam.z + r.game()->rainOffset.z, 0.25f);
    EXPECT_EQ(rain->position().y, 0) << "the rain keeps its own height";
    EXPECT_GT(cam.x, 2) << "the camera went along with the player";
    // The upper sheet holds the lower one's streaks a sheet higher: its wrap shows no jump.
    const auto* sheets = rain->findChild("Sheets")->get<eng::MeshRenderer>();
    ASSERT_NE(sheets, nullptr);
    const std::vector<eng::Vec3>& v = sheets->mesh->positions;
    const float height = rain->get<FinalRound::Rain>()->height;
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(v.size() % 2, 0u);
    for (size_t i = 0, half = v.size() / 2; i < half; ++i)
        ASSERT_LT(glm::distance(v[i + half], v[i] + eng::Vec3(0, height, 0)), 1e-4f) << i;
}
