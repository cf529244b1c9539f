// The crocodile through the game binary's driver, as a player would play it: a player who
// taps only safe teeth (known from the state) wins whenever an opponent is bitten, over
// several seeds; a player who taps a bad tooth loses.
#include <gtest/gtest.h>

#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

struct CrocGame {
    DriverProcess game;
    explicit CrocGame(const std::string& name, uint64_t seed)
        : game({"--data-dir", freshDataDir(name), "--seed", std::to_string(seed), "--network", "online"}) {}

    // From a fresh start into the crocodile, tapped to play.
    void enter() {
        ASSERT_TRUE(game.until({{"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 8));
        ASSERT_EQ(game.request({{"cmd", "select"}, {"mode", "CrocodileDentist"}})["ok"], true);
        ASSERT_TRUE(game.until(
            {{"gameState", "Ready"}, {"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 5));
        if (game.until({{"screen", "RemoveAdsPopup"}}, 0)) {
            ASSERT_EQ(game.click("RemoveAdsPopup/closeButton"), "");
        }
        ASSERT_EQ(game.click("GamePlayMenu/buttonTapToPlay"), "");
    }
    // Plays to the end, tapping on each of the player's turns the first tooth up that is
    // safe (or bad); false when a turn offered no such tooth.
    bool playTapping(bool safe) {
        for (int look = 0; look < 4000; ++look) {
            const Json m = game.mode();
            if (m["gameState"] == "End") return true;
            if (m["whoseTurn"] != "player" || m["waitForUserInput"] != true || m["camera"] != "closeUp") {
                game.step(6);
                continue;
            }
            const Json* pick = nullptr;
            for (const Json& t : m["teeth"])
                if (!pick && t["used"] == false && t["safe"] == safe) pick = &t;
            if (!pick) return false;
            const float x = (*pick)["screen"][0], y = (*pick)["screen"][1];
            game.request({{"cmd", "touch"}, {"phase", "down"}, {"x", x}, {"y", y}, {"id", 0}});
            game.step(2);
            game.request({{"cmd", "touch"}, {"phase", "up"}, {"x", x}, {"y", y}, {"id", 0}});
            game.step(6);
        }
        return false;
    }
    // Who was bitten: "player", "opponent" or "".
    std::string bitten() {
        for (const Json& c : Json(game.mode()["contestants"]))
            if (c["bitten"] == true) return c["isAi"] == true ? "opponent" : "player";
        return "";
    }
    bool won() { return game.until({{"screen", "CompletePopup"}}, 3); }
};

TEST(CrocodileScenario, APlayerTappingOnlySafeTeethWinsWhenAnOpponentIsBitten) {
    int wins = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CrocGame g("croc-safe-" + std::to_string(seed), seed);
        ASSERT_NO_FATAL_FAILURE(g.enter());
        if (!g.playTapping(true)) {
            // Every safe tooth was gone by the player's turn: the player has to press a bad
            // one, and that is a loss, not this test's case.
            EXPECT_EQ(g.game.mode()["correctCount"], 0);
            continue;
        }
        const std::string who = g.bitten();
        ASSERT_EQ(who, "opponent") << "a player pressing safe teeth is never bitten";
        EXPECT_TRUE(g.won());
        ++wins;
    }
    EXPECT_GE(wins, 4);
}

TEST(CrocodileScenario, APlayerTappingABadToothLoses) {
    // A seed that seats the player first, so no opponent is bitten before its tap.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        CrocGame g("croc-bad-" + std::to_string(seed), seed);
        ASSERT_NO_FATAL_FAILURE(g.enter());
        if (g.game.mode()["seat"] != 0) continue;
        ASSERT_TRUE(g.playTapping(false));
        EXPECT_EQ(g.bitten(), "player");
        EXPECT_EQ(g.game.mode()["turn"], 0) << "the first turn ends it";
        EXPECT_TRUE(g.game.until({{"screen", "FailPopup"}}, 3));
        EXPECT_FALSE(g.game.until({{"screen", "CompletePopup"}}, 0));
        return;
    }
    FAIL() << "no seed seats the player first";
}

} // namespace
