// Marbles played through the game binary's driver on a fresh data folder: a scripted player
// who flicks the waiting marble straight up the screen with touches plays whole matches to a
// result in several seeds and wins some; a flick held still before the release spends no turn.
#include <gtest/gtest.h>

#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

constexpr double kFlickStep = 0.065; // screen heights a frame: a firm flick toward the hole

struct Game {
    DriverProcess driver;

    Game(const std::string& name, int seed)
        : driver({"--data-dir", freshDataDir(name), "--seed", std::to_string(seed), "--network", "online"}) {}

    void touch(const char* phase, double x, double y) {
        driver.request({{"cmd", "touch"}, {"phase", phase}, {"x", x}, {"y", y}, {"id", 0}});
        driver.step(1);
    }
    // From the first game's mode to the marbles, set up and tapped to play.
    void enter() {
        ASSERT_TRUE(driver.until({{"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 10));
        ASSERT_EQ(driver.request({{"cmd", "select"}, {"mode", "ShootingMarble"}})["ok"], true);
        ASSERT_TRUE(driver.until(
            {{"gameState", "Ready"}, {"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 8));
        if (driver.until({{"screen", "RemoveAdsPopup"}}, 0)) {
            ASSERT_EQ(driver.click("RemoveAdsPopup/closeButton"), "");
        }
        ASSERT_EQ(driver.mode()["name"], "Marbles");
        ASSERT_EQ(driver.click("GamePlayMenu/buttonTapToPlay"), "");
    }
    // Down on the waiting marble, `frames` moves of `step` up the screen, `still` frames held,
    // then up.
    void flick(const Json& marble, double step, int frames, int still = 0) {
        double x = marble["screen"][0].get<double>(), y = marble["screen"][1].get<double>();
        touch("down", x, y);
        for (int i = 0; i < frames; ++i)
            touch("move", x, y -= step);
        for (int i = 0; i < still; ++i)
            touch("move", x, y);
        touch("up", x, y);
    }
    // Plays the player's turns until the match has its result; true when it was won.
    bool playMatch() {
        for (int guard = 0; guard < 4000; ++guard) {
            const Json m = driver.mode();
            if (m["phase"] == "End") break;
            const Json& cur = m["curMarble"];
            if (m["playerTurn"] == true && cur.is_object() && cur["waiting"] == true)
                flick(cur, kFlickStep, 5);
            else
                driver.step(6);
        }
        EXPECT_EQ(driver.mode()["phase"], "End");
        EXPECT_TRUE(driver.until({{"screen", "CompletePopup"}}, 5) ||
                    driver.until({{"screen", "FailPopup"}}, 0));
        return driver.until({{"screen", "CompletePopup"}}, 0);
    }
};

TEST(MarblesDriver, AScriptedFlickerPlaysWholeMatchesAndWinsSome) {
    int wins = 0;
    for (int seed : {3, 5, 8}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Game g("marbles-driver-" + std::to_string(seed), seed);
        ASSERT_NO_FATAL_FAILURE(g.enter());
        const bool won = g.playMatch();
        wins += won ? 1 : 0;
        const Json m = g.driver.mode();
        EXPECT_EQ(m["player"]["alive"], won) << "the guard shoots the loser";
        EXPECT_EQ(m["enemyAlive"], !won);
        EXPECT_GT(m["throws"].get<int>(), 0);
        EXPECT_EQ(g.driver.finish(), 0);
    }
    EXPECT_GE(wins, 1);
}

TEST(MarblesDriver, AFlickHeldStillBeforeTheReleaseGoesBackAndSpendsNoTurn) {
    Game g("marbles-driver-still", 4);
    ASSERT_NO_FATAL_FAILURE(g.enter());
    Json m;
    for (int i = 0; i < 120; ++i) {
        m = g.driver.mode();
        if (m["curMarble"].is_object() && m["curMarble"]["waiting"] == true) break;
        g.driver.step(1);
    }
    ASSERT_EQ(m["curMarble"]["waiting"], true);
    const int hand = m["playerScore"].get<int>();
    g.flick(m["curMarble"], kFlickStep, 4, 3);
    m = g.driver.mode();
    EXPECT_EQ(m["putBacks"], 1);
    EXPECT_EQ(m["throws"], 0);
    EXPECT_EQ(m["playerTurn"], true);
    EXPECT_EQ(m["curMarble"]["waiting"], true) << "back on its peg";
    EXPECT_EQ(m["playerScore"], hand);
    EXPECT_EQ(g.driver.finish(), 0);
}

} // namespace
