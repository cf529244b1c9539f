// The glass bridge played through the game binary's driver on fresh data folders with
// fixed seeds: a player who knows the tempered path crosses and wins; one who lands on
// plain glass falls, comes back behind the last panel that held and gets no second
// revive; one who lets its turn run out dies on the platform; the clock's time-out offers
// no revive; a player who jumps before its turn is never killed by the turn countdown.
#include <gtest/gtest.h>

#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

constexpr int kLook = 3; // frames between two looks at the game

struct Bridge {
    DriverProcess driver;
    Json holds = Json::array(); // which panels hold, as the state tells (the cheat's knowledge)

    Bridge(const std::string& name, int seed)
        : driver({"--data-dir", freshDataDir(name), "--seed", std::to_string(seed), "--network", "online"}) {}

    bool active(const std::string& path) {
        const Json f = driver.request({{"cmd", "find"}, {"path", path}});
        return f.value("exists", false) && f.value("active", false);
    }
    Json mode() { return driver.mode(); }
    // The bridge set up (the first game opens another mode), then tapped to play.
    void play() {
        ASSERT_TRUE(driver.until({{"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 10));
        ASSERT_EQ(driver.request({{"cmd", "select"}, {"mode", "GlassBridge"}})["ok"], true);
        ASSERT_TRUE(driver.until({{"gameState", "Ready"}, {"noScreen", "LoadingPopup"}}, 10));
        if (driver.until({{"screen", "RemoveAdsPopup"}}, 0)) {
            ASSERT_EQ(driver.click("RemoveAdsPopup/closeButton"), "");
        }
        ASSERT_EQ(mode()["name"], "GlassBridge");
        ASSERT_EQ(driver.click("GamePlayMenu/buttonTapToPlay"), "");
        holds = Json::array();
        const Json m = mode();
        for (const Json& p : m["panels"])
            holds.push_back(p["holds"]);
    }
    // Until the player stands still (landed, fallen or finished).
    Json settle() {
        Json m = mode();
        for (int i = 0; i < 200 && m["player"]["inAir"] == true; ++i) {
            driver.step(kLook);
            m = mode();
        }
        return m;
    }
    void waitForTurn() {
        for (int i = 0; i < 60 * 20 / kLook && mode()["queue"]["turn"] != "player"; ++i)
            driver.step(kLook);
        ASSERT_EQ(mode()["queue"]["turn"], "player");
    }
    // The side whose jump from where the player stands reaches panel target.
    static std::string sideTo(int target) { return target >= 16 || target % 2 == 0 ? "Right" : "Left"; }
    static int from(const Json& m) { return m["player"]["lane"] == 0 ? -1 : m["player"]["step"].get<int>(); }
    // One jump along the tempered path; the panel it aims for.
    int jumpSafe(const Json& m) {
        const int k = from(m);
        const int next = k + 1 < 16 && holds[k + 1] == true ? k + 1 : k + 2;
        EXPECT_EQ(driver.click("*/Button" + sideTo(next)), "");
        return next;
    }
    // A jump onto a plain panel that is still there, if one is in reach; its index or -1.
    int jumpPlain(const Json& m) {
        const int k = from(m);
        for (int t : {k + 1, k + 2})
            if (t < 16 && holds[t] == false && m["panels"][t]["there"] == true) {
                EXPECT_EQ(driver.click("*/Button" + sideTo(t)), "");
                return t;
            }
        return -1;
    }
};

class GlassCross : public testing::TestWithParam<int> {};

TEST_P(GlassCross, APlayerWhoKnowsTheTemperedPathCrossesAndWins) {
    Bridge b("glass-cross-" + std::to_string(GetParam()), GetParam());
    ASSERT_NO_FATAL_FAILURE(b.play());
    ASSERT_NO_FATAL_FAILURE(b.waitForTurn());
    Json m = b.mode();
    for (int hop = 0; hop < 17 && m["player"]["finished"] == false; ++hop) {
        const int aim = b.jumpSafe(m);
        b.driver.step(1);
        m = b.settle();
        ASSERT_EQ(m["player"]["alive"], true) << "fell aiming for " << aim;
        if (aim < 16) {
            EXPECT_EQ(m["player"]["step"], aim);
            EXPECT_EQ(m["ui"]["step"], std::to_string(aim + 1) + "/16") << "the display counts from 1";
        }
    }
    ASSERT_EQ(m["player"]["finished"], true);
    EXPECT_EQ(m["ui"]["step"], "16/16");
    EXPECT_EQ(m["isPlaying"], false) << "the clock stops with the win";
    const double clock = m["timeLeft"].get<double>();
    ASSERT_TRUE(b.driver.until({{"screen", "CompletePopup"}}, 3));
    m = b.mode();
    EXPECT_EQ(m["timeLeft"].get<double>(), clock);
    // Every bot that died fell through a panel it was the first to land on.
    int dead = 0, gone = 0;
    for (const Json& bot : m["bots"])
        dead += bot["alive"] == false;
    for (const Json& p : m["panels"]) {
        gone += p["there"] == false;
        if (p["holds"] == true) {
            EXPECT_EQ(p["there"], true);
        }
    }
    EXPECT_EQ(dead, gone);
    EXPECT_EQ(b.driver.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GlassCross, testing::Values(3, 7, 12));

TEST(GlassDriver, AFallOffersTheReviveBehindTheLastPanelThatHeldAndASecondFallOffersNone) {
    Bridge b("glass-revive", 7);
    ASSERT_NO_FATAL_FAILURE(b.play());
    ASSERT_NO_FATAL_FAILURE(b.waitForTurn());
    // Along the tempered path until plain glass is in reach, then onto it.
    Json m = b.mode();
    int plain = -1;
    for (int hop = 0; hop < 16 && plain < 0; ++hop) {
        if ((plain = b.jumpPlain(m)) >= 0) break;
        b.jumpSafe(m);
        b.driver.step(1);
        m = b.settle();
    }
    ASSERT_GE(plain, 0) << "no plain glass in reach on the whole path";
    const Json safe = m["player"];
    b.driver.step(1);
    m = b.settle();
    EXPECT_EQ(m["player"]["alive"], false);
    EXPECT_EQ(m["panels"][plain]["there"], false) << "it shattered";
    EXPECT_EQ(m["camera"], "fall");
    EXPECT_EQ(m["isPlaying"], false);
    const double clock = m["timeLeft"].get<double>();
    ASSERT_TRUE(b.driver.until({{"screen", "FailPopup"}}, 4));
    EXPECT_TRUE(b.active("FailPopup/reviveButton")) << "the first fall offers a revive";
    EXPECT_EQ(b.mode()["timeLeft"].get<double>(), clock) << "the clock stood still";

    ASSERT_EQ(b.driver.click("FailPopup/reviveButton"), "");
    ASSERT_TRUE(b.driver.until({{"noScreen", "FailPopup"}}, 5));
    ASSERT_TRUE(b.driver.until({{"gameState", "Play"}}, 5));
    m = b.mode();
    EXPECT_EQ(m["player"]["alive"], true);
    EXPECT_EQ(m["isPlaying"], true);
    EXPECT_EQ(m["camera"], "follow");
    EXPECT_EQ(m["player"]["step"], safe["step"]) << "its index kept";
    EXPECT_EQ(m["player"]["lane"], safe["lane"]) << "its lane kept";
    EXPECT_EQ(m["ui"]["step"],
              safe["lane"] == 0 ? "0/16" : std::to_string(safe["step"].get<int>() + 1) + "/16");
    const Json& at = m["player"]["position"];
    EXPECT_NEAR(at[0].get<double>(), safe["position"][0].get<double>(), 1e-3);
    EXPECT_NEAR(at[2].get<double>(), safe["position"][2].get<double>() - 0.5, 1e-3) << "half a unit behind";
    b.driver.step(30);
    EXPECT_EQ(b.mode()["player"]["alive"], true) << "it stands on the glass that held";

    // Onto plain glass again if any is in reach, else into the gap the first fall left.
    m = b.mode();
    if (b.jumpPlain(m) < 0) {
        EXPECT_EQ(b.driver.click("*/Button" + Bridge::sideTo(plain)), "");
    }
    b.driver.step(1);
    m = b.settle();
    EXPECT_EQ(m["player"]["alive"], false);
    ASSERT_TRUE(b.driver.until({{"screen", "FailPopup"}}, 4));
    EXPECT_FALSE(b.active("FailPopup/reviveButton")) << "a second fall offers none";
    EXPECT_EQ(b.driver.finish(), 0);
}

TEST(GlassDriver, APlayerWhoWaitsPastFiveSecondsOfItsTurnDiesOnThePlatformWithNoRevive) {
    Bridge b("glass-wait", 5);
    ASSERT_NO_FATAL_FAILURE(b.play());
    ASSERT_NO_FATAL_FAILURE(b.waitForTurn());
    b.driver.step(60 * 4.8);
    Json m = b.mode();
    EXPECT_EQ(m["player"]["alive"], true);
    EXPECT_EQ(m["gameState"], "Play");
    b.driver.step(30);
    m = b.mode();
    EXPECT_EQ(m["player"]["alive"], false);
    EXPECT_EQ(m["player"]["lane"], 0) << "still on the platform";
    EXPECT_EQ(m["gameState"], "End");
    ASSERT_TRUE(b.driver.until({{"screen", "FailPopup"}}, 2));
    EXPECT_FALSE(b.active("FailPopup/reviveButton"));
    EXPECT_EQ(m["reviveLeft"], 1) << "the revive is not used, just not offered";
    EXPECT_EQ(b.driver.finish(), 0);
}

// Jumps at once (before its turn, whatever its place), stands on the first panel that holds
// and lets the clock run out.
TEST(GlassDriver, AnEarlyJumperIsNeverKilledByTheTurnCountdownAndTheTimeOutOffersNoRevive) {
    Bridge b("glass-early", 7);
    ASSERT_NO_FATAL_FAILURE(b.play());
    // Jump during the place display: whatever its place, its turn has not come.
    Json m = b.mode();
    ASSERT_EQ(m["ui"]["orderShown"], true);
    b.jumpSafe(m);
    b.driver.step(1);
    m = b.settle();
    ASSERT_EQ(m["player"]["alive"], true);
    ASSERT_EQ(m["player"]["lane"] != 0, true);
    // Standing there through the clock's whole run: no countdown ever kills it.
    for (int i = 0; i < 60 * 25 / 30 && b.mode()["gameState"] == "Play"; ++i) {
        m = b.mode();
        EXPECT_EQ(m["queue"]["countdown"], false);
        EXPECT_EQ(m["player"]["alive"], true) << m["timeLeft"] << " s left";
        b.driver.step(30);
    }
    ASSERT_TRUE(b.driver.until({{"gameState", "End"}}, 10));
    m = b.mode();
    EXPECT_EQ(m["timeLeft"], 0);
    EXPECT_EQ(m["player"]["alive"], false);
    for (const Json& p : m["panels"])
        EXPECT_EQ(p["there"], false) << "every panel breaks at the time-out";
    EXPECT_EQ(m["reviveLeft"], 1);
    ASSERT_TRUE(b.driver.until({{"screen", "FailPopup"}}, 2));
    EXPECT_FALSE(b.active("FailPopup/reviveButton")) << "a time-out offers no revive";
    b.driver.step(150); // the player has dropped into the chasm by now
    m = b.mode();
    EXPECT_EQ(m["player"]["grounded"], true);
    EXPECT_EQ(m["reviveLeft"], 1) << "the fall after the time-out uses up nothing";
    EXPECT_EQ(b.driver.finish(), 0);
}

} // namespace
