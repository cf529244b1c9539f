// The hunt played through the game binary's driver on fresh data folders with several
// seeds: a player who steers at the nearest runner clears them all by its automatic fire
// and wins before the clock runs out; a player who never moves is shot by a guard at
// time-out and loses; the first play of the mode teaches how to steer (the record marks
// the mode played) and later plays, in the same run or the next, do not.
#include <gtest/gtest.h>

#include "hunt_driver.h"

using missionshooter_test::Hunt;
using missionshooter_test::Json;

namespace {

class HuntSteering : public ::testing::TestWithParam<int> {};
class HuntStill : public ::testing::TestWithParam<int> {};

TEST_P(HuntSteering, APlayerSteeringAtTheNearestRunnerClearsThemAllAndWinsBeforeTimeOut) {
    Hunt h(testing_support::freshDataDir("shooter-steer-" + std::to_string(GetParam())), GetParam());
    h.play();
    const Json start = h.driver.mode();
    EXPECT_EQ(start["killCounter"], "0/10");
    EXPECT_EQ(h.driver.request({{"cmd", "find"}, {"path", "*/enemyKill"}})["text"], "0/10") << "on the HUD";
    ASSERT_EQ(start["runners"].size(), 10u);
    for (const Json& r : start["runners"]) {
        EXPECT_EQ(r["alive"], true);
        EXPECT_EQ(r["health"], 10);
    }
    ASSERT_TRUE(start["player"].contains("aimPoint"));

    const Hunt::Played p = h.playOut(true);
    ASSERT_FALSE(p.decided.is_null()) << "the hunt was not decided";
    EXPECT_EQ(p.decided["kills"], 10);
    EXPECT_EQ(p.decided["killCounter"], "10/10");
    EXPECT_EQ(p.decided["player"]["alive"], true);
    EXPECT_GT(p.decided["timeLeft"].get<double>(), 0) << "won before the clock ran out";
    EXPECT_EQ(p.decided["sounds"].value("cheer", 0), 1);
    EXPECT_EQ(p.decided["sounds"].value("shot", 0), 0) << "no guard fired";
    EXPECT_GE(p.decided["sounds"].value("gun", 0), 80) << "eight hits a runner, and some misses";
    EXPECT_FALSE(h.driver.until({{"screen", "CompletePopup"}}, 1.8)) << "the win is reported two seconds on";
    EXPECT_TRUE(h.driver.until({{"screen", "CompletePopup"}}, 0.5));
    EXPECT_EQ(h.driver.finish(), 0);
}

TEST_P(HuntStill, APlayerWhoNeverMovesIsShotAtTimeOutAndLoses) {
    Hunt h(testing_support::freshDataDir("shooter-still-" + std::to_string(GetParam())), GetParam());
    h.play();
    const Hunt::Played p = h.playOut(false);
    ASSERT_FALSE(p.decided.is_null()) << "the hunt was not decided";
    EXPECT_LT(p.decided["kills"].get<int>(), 10) << "the runners that came by are not all of them";
    EXPECT_DOUBLE_EQ(p.decided["timeLeft"].get<double>(), 0);
    EXPECT_EQ(p.decided["sounds"].value("shot", 0), 1) << "a guard's shot";
    EXPECT_TRUE(h.driver.until({{"screen", "FailPopup"}}, 3));
    const Json mode = h.driver.mode();
    EXPECT_EQ(mode["player"]["alive"], false);
    EXPECT_EQ(mode["sounds"].value("cheer", 0), 0);
    EXPECT_FALSE(h.driver.request({{"cmd", "find"}, {"path", "CompletePopup"}}).value("exists", false));
    EXPECT_EQ(h.driver.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HuntSteering, ::testing::Values(3, 7, 12));
INSTANTIATE_TEST_SUITE_P(Seeds, HuntStill, ::testing::Values(4, 9));

// The mode's entry in the saved record ("Save Game": its modes' isPlayed).
bool markedPlayed(testing_support::DriverProcess& d) {
    const Json prefs = d.request({{"cmd", "prefs"}})["prefs"];
    if (!prefs.contains("Save Game")) return false;
    const Json record = Json::parse(prefs["Save Game"].get<std::string>());
    for (const Json& m : record.value("gamePlayUnlocks", Json::array()))
        if (m.value("modeName", -1) == 9) return m.value("isPlayed", false);
    return false;
}

TEST(HuntTutorial, TheFirstPlayShowsTheHintAndSavesTheFirstTouchHidesItAndLaterPlaysNeverShowIt) {
    const std::string data = testing_support::freshDataDir("shooter-tutorial");
    {
        Hunt h(data, 5);
        ASSERT_TRUE(h.driver.until({{"gameState", "Ready"}}, 20));
        ASSERT_EQ(h.driver.request({{"cmd", "select"}, {"mode", "MissionShooter"}}).value("ok", false), true);
        ASSERT_TRUE(h.driver.until({{"scene", "MissionShooter"}}, 20));
        ASSERT_TRUE(h.driver.until({{"gameState", "Ready"}}, 20));
        EXPECT_EQ(h.driver.mode()["tutorial"], false) << "hidden until play";
        EXPECT_FALSE(markedPlayed(h.driver));
        ASSERT_TRUE(h.driver.until({{"noScreen", "LoadingPopup"}}, 5));
        ASSERT_EQ(h.driver.click("GamePlayMenu/buttonTapToPlay"), "");
        h.driver.step(2);
        EXPECT_EQ(h.driver.mode()["tutorial"], true);
        EXPECT_TRUE(h.driver.request({{"cmd", "find"}, {"path", "*/tutorial"}}).value("active", false));
        EXPECT_TRUE(markedPlayed(h.driver)) << "saved the moment it shows";
        h.driver.step(30);
        EXPECT_EQ(h.driver.mode()["tutorial"], true) << "it waits for a touch";
        h.driver.request({{"cmd", "touch"}, {"phase", "down"}, {"x", 0.5}, {"y", 0.8}});
        h.driver.step(2);
        EXPECT_EQ(h.driver.mode()["tutorial"], false);
        h.driver.request({{"cmd", "touch"}, {"phase", "up"}, {"x", 0.5}, {"y", 0.8}});

        // Played again in the same run: no hint.
        ASSERT_EQ(h.driver.request({{"cmd", "select"}, {"mode", "MissionShooter"}}).value("ok", false), true);
        ASSERT_TRUE(h.driver.until({{"gameState", "Ready"}}, 20));
        ASSERT_TRUE(h.driver.until({{"noScreen", "LoadingPopup"}}, 5));
        ASSERT_EQ(h.driver.click("GamePlayMenu/buttonTapToPlay"), "");
        h.driver.step(2);
        EXPECT_EQ(h.driver.mode()["phase"], "Play");
        EXPECT_EQ(h.driver.mode()["tutorial"], false);
        EXPECT_EQ(h.driver.finish(), 0);
    }
    Hunt later(data, 6); // the next start of the game, on the saved record
    later.play();
    EXPECT_TRUE(markedPlayed(later.driver));
    EXPECT_EQ(later.driver.mode()["phase"], "Play");
    EXPECT_EQ(later.driver.mode()["tutorial"], false);
    EXPECT_EQ(later.driver.finish(), 0);
}

} // namespace
