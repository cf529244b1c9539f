// The final round played through the game binary's driver on fresh data folders with
// several seeds: a player who steers at the opponent wins by its automatic attacks (the
// counter going from "0/1" to "1/1"), a player who never touches the stick loses.
#include <gtest/gtest.h>

#include "duel_driver.h"

using finalround_test::Duel;
using finalround_test::Json;

namespace {

// The duel is close: the seeds are ones where either side wins with room to spare, so that a
// small change in the physics does not flip the result.
class FinalRoundSteering : public ::testing::TestWithParam<int> {};
class FinalRoundStill : public ::testing::TestWithParam<int> {};

TEST_P(FinalRoundSteering, APlayerSteeringAtTheOpponentWinsByItsAutomaticAttacks) {
    Duel d("finalround-steer-" + std::to_string(GetParam()), GetParam());
    d.play();
    Json mode = d.driver.mode();
    EXPECT_EQ(mode["killCounter"], "0/1");
    EXPECT_EQ(d.driver.request({{"cmd", "find"}, {"path", "*/enemyKill"}})["text"], "0/1") << "on the HUD";
    ASSERT_EQ(mode["fighters"].size(), 2u);
    EXPECT_EQ(mode["fighters"][0]["type"], "Player");
    EXPECT_EQ(mode["fighters"][1]["type"], "BOT");
    EXPECT_TRUE(mode["fighters"][1].contains("botState"));

    const Duel::Played p = d.playOut(true);
    ASSERT_FALSE(p.decided.is_null()) << "the duel was not decided";
    EXPECT_EQ(p.decided["kills"], 1);
    EXPECT_EQ(p.decided["killCounter"], "1/1");
    EXPECT_EQ(p.decided["player"]["alive"], true);
    EXPECT_GT(p.decided["timeLeft"].get<double>(), 0) << "won before the clock ran out";
    EXPECT_EQ(p.decided["fighters"][1]["alive"], false);
    EXPECT_TRUE(d.driver.until({{"screen", "CompletePopup"}}, 2));
    EXPECT_EQ(d.driver.finish(), 0);
}

TEST_P(FinalRoundStill, APlayerWhoNeverTouchesTheStickLoses) {
    Duel d("finalround-still-" + std::to_string(GetParam()), GetParam());
    d.play();
    const Duel::Played p = d.playOut(false);
    ASSERT_FALSE(p.decided.is_null()) << "the duel was not decided";
    EXPECT_TRUE(d.driver.until({{"screen", "FailPopup"}}, 3));
    const Json mode = d.driver.mode();
    EXPECT_EQ(mode["player"]["alive"], false);
    const bool shot = mode["timeLeft"].get<double>() <= 0;
    // Killed by the opponent, or shot by a guard when the clock ran out.
    if (shot)
        EXPECT_EQ(mode["sounds"].value("shot", 0), 1);
    else
        EXPECT_LE(mode["fighters"][0]["health"].get<double>(), 0);
    EXPECT_FALSE(d.driver.request({{"cmd", "find"}, {"path", "CompletePopup"}}).value("exists", false));
    EXPECT_EQ(d.driver.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FinalRoundSteering, ::testing::Values(5, 8, 9));
INSTANTIATE_TEST_SUITE_P(Seeds, FinalRoundStill, ::testing::Values(4, 10, 13));

} // namespace
