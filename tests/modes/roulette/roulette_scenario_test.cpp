// The revolver through the game binary's driver: a player who loads a chamber and always
// pulls in time reaches a result in each of twenty seeds, and wins about half of them.
#include <gtest/gtest.h>

#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

TEST(RouletteScenario, APlayerWhoAlwaysPullsInTimeReachesAResultInEachOfTwentySeeds) {
    int wins = 0, losses = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DriverProcess game({"--data-dir", freshDataDir("roulette-seed-" + std::to_string(seed)), "--seed",
                            std::to_string(seed), "--network", "online"});
        ASSERT_TRUE(game.until({{"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 8));
        ASSERT_EQ(game.request({{"cmd", "select"}, {"mode", "RussianRoulette"}})["ok"], true);
        ASSERT_TRUE(game.until(
            {{"gameState", "Ready"}, {"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 5));
        if (game.until({{"screen", "RemoveAdsPopup"}}, 0)) {
            ASSERT_EQ(game.click("RemoveAdsPopup/closeButton"), "");
        }
        ASSERT_EQ(game.click("GamePlayMenu/buttonTapToPlay"), "");
        ASSERT_EQ(game.click("*/imgSlot" + std::to_string(seed % 6)), "");
        for (int pull = 0; pull < 12; ++pull) {
            // The button shows on the player's turns; the attempt may end on the opponent's.
            game.until({{"path", "*/buttonShoot"}, {"active", true}}, 8);
            if (game.mode()["gameState"] == "End") break;
            ASSERT_EQ(game.click("*/buttonShoot"), "");
        }
        ASSERT_TRUE(game.until({{"gameState", "End"}}, 5));
        const Json m = game.mode();
        EXPECT_EQ(m["sounds"].value("countdown", 0), 0) << "every pull was in time";
        EXPECT_LE(m["bulletIndex"].get<int>(), 5);
        if (game.until({{"screen", "CompletePopup"}}, 3)) {
            EXPECT_EQ(m["contestants"]["opponent"]["alive"], false);
            ++wins;
        } else {
            EXPECT_TRUE(game.until({{"screen", "FailPopup"}}, 3));
            EXPECT_EQ(m["contestants"]["player"]["alive"], false);
            ++losses;
        }
    }
    std::printf("revolver: %d wins and %d losses in 20 seeds\n", wins, losses);
    EXPECT_EQ(wins + losses, 20);
    EXPECT_GE(wins, 6);
    EXPECT_LE(wins, 14);
}

} // namespace
