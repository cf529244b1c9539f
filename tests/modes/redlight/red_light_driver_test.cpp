// Red light, green light played through the game binary's driver on a fresh data folder
// with fixed seeds: a careful player wins, a reckless one is shot, revived where it fell,
// and shot again with no second revive.
#include <gtest/gtest.h>

#include <cmath>

#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

constexpr int kStepFrames = 3; // the scripted player looks at the game every 3 frames

struct Game {
    DriverProcess driver;
    bool holding = false;

    Game(const std::string& name, int seed)
        : driver({"--data-dir", freshDataDir(name), "--seed", std::to_string(seed), "--network", "online"}) {}

    void hold(bool down) {
        if (down == holding) return;
        driver.request(
            {{"cmd", "touch"}, {"phase", down ? "down" : "up"}, {"x", 0.5}, {"y", 0.6}, {"id", 1}});
        holding = down;
    }
    bool active(const std::string& path) {
        Json f = driver.request({{"cmd", "find"}, {"path", path}});
        return f.value("exists", false) && f.value("active", false);
    }
    // Set up, cover lifted, tapped to play.
    void play() {
        ASSERT_TRUE(driver.until({{"gameState", "Ready"}}, 10));
        ASSERT_TRUE(driver.until({{"noScreen", "LoadingPopup"}}, 5));
        ASSERT_EQ(driver.click("GamePlayMenu/buttonTapToPlay"), "");
    }
    // A touch for one frame ends the first-game hint.
    void dismissTutorial(const Json& mode) {
        if (mode["gameState"] != "Tutorial" || holding) return;
        hold(true);
        driver.step(1);
        hold(false);
    }
};

TEST(RedLightDriver, ACarefulPlayerCrossesTheLineAndTheWinPopupOpensThreeSecondsLater) {
    Game g("redlight-careful", 11);
    g.play();
    double crossedAt = -1;
    Json s;
    for (int i = 0; i < 60 * 170 / kStepFrames && crossedAt < 0; ++i) {
        s = g.driver.state();
        const Json& mode = s["mode"];
        ASSERT_EQ(mode["player"]["alive"], true)
            << "shot at z " << mode["runners"][0]["z"] << ", " << mode["timeLeft"] << " s left";
        if (mode["player"]["state"] == "Success") {
            crossedAt = s["time"].get<double>();
            break;
        }
        // Hold whenever the doll is not looking away; let go when it is.
        g.hold(mode["dollState"] != "Idle");
        g.dismissTutorial(mode);
        g.driver.step(kStepFrames);
    }
    ASSERT_GT(crossedAt, 0) << "never crossed; at z " << s["mode"]["runners"][0]["z"];
    const double timeLeft = s["mode"]["timeLeft"].get<double>();
    EXPECT_GT(timeLeft, 30) << "a careful player should win with time to spare";
    EXPECT_GE(s["mode"]["runners"][0]["z"].get<double>(), s["mode"]["finishZ"].get<double>());
    g.hold(false);
    ASSERT_TRUE(g.driver.until({{"screen", "CompletePopup"}}, 6));
    s = g.driver.state();
    EXPECT_NEAR(s["time"].get<double>() - crossedAt, 3.0, 0.1);
    EXPECT_EQ(s["mode"]["gameState"], "End");
    EXPECT_EQ(s["mode"]["player"]["alive"], true);
    EXPECT_EQ(g.driver.finish(), 0);
}

TEST(RedLightDriver, ARecklessPlayerIsShotInTheFirstWatchRevivesWhereItFellAndGetsNoSecondRevive) {
    Game g("redlight-reckless", 5);
    g.play();
    // Run on regardless until the doll first watches; the player is shot in that watch.
    bool watched = false;
    double lastZ = 0;
    Json s;
    for (int i = 0; i < 60 * 30; ++i) {
        s = g.driver.state();
        const Json& mode = s["mode"];
        g.dismissTutorial(mode);
        if (mode["dollState"] == "Attacking") watched = true;
        if (watched && mode["dollState"] == "Idle") break;
        if (mode["player"]["alive"] == false) break;
        lastZ = mode["runners"][0]["z"].get<double>();
        g.driver.step(1);
    }
    ASSERT_TRUE(watched);
    ASSERT_EQ(s["mode"]["player"]["alive"], false) << "the first watch ended with the player still alive";
    EXPECT_EQ(s["mode"]["dollState"], "Attacking");

    ASSERT_TRUE(g.driver.until({{"screen", "FailPopup"}}, 3));
    EXPECT_TRUE(g.active("FailPopup/reviveButton")) << "the first death offers a revive";
    s = g.driver.state();
    EXPECT_EQ(s["mode"]["gameState"], "End");
    EXPECT_EQ(s["mode"]["reviveLeft"], 0) << "offering the revive uses it up";

    ASSERT_EQ(g.driver.click("FailPopup/reviveButton"), "");
    ASSERT_TRUE(g.driver.until({{"gameState", "Playing"}}, 10));
    ASSERT_TRUE(g.driver.until({{"noScreen", "FailPopup"}}, 5));
    s = g.driver.state();
    EXPECT_EQ(s["mode"]["dollState"], "Idle") << "the green phase starts anew";
    g.driver.step(36); // hidden for half a second, then back on its feet
    s = g.driver.state();
    EXPECT_EQ(s["mode"]["player"]["alive"], true);
    EXPECT_EQ(s["mode"]["player"]["state"], "Run");
    EXPECT_NEAR(s["mode"]["runners"][0]["z"].get<double>(), lastZ, 1.5) << "back where it fell";
    EXPECT_EQ(s["mode"]["dollState"], "Idle");

    // Reckless again: the next watch shoots it, and no revive is offered now.
    ASSERT_TRUE(g.driver.until({{"screen", "FailPopup"}}, 30));
    s = g.driver.state();
    EXPECT_EQ(s["mode"]["player"]["alive"], false);
    EXPECT_FALSE(g.active("FailPopup/reviveButton")) << "a second death offers none";
    EXPECT_EQ(g.driver.finish(), 0);
}

} // namespace
