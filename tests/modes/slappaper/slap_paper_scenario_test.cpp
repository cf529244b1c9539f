// The slap scene played through the game binary's driver: tap to play, hit, stop the needle
// anywhere and win; the needle's swing; a replay on the live scene starts clean.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

constexpr double kFrame = 1.0 / 60.0;

int slapWins(DriverProcess& game) {
    const Json state = game.request({{"cmd", "state"}});
    for (const Json& u : state["userData"]["gamePlayUnlocks"])
        if (u.value("modeName", -1) == 11) return u.value("countWin", 0);
    return 0;
}

// From a fresh start to the slap scene set up and its cover lifted.
void enterSlap(DriverProcess& game) {
    ASSERT_EQ(game.request({{"cmd", "select"}, {"mode", "Game12"}})["ok"], true);
    ASSERT_TRUE(
        game.until({{"gameState", "Ready"}, {"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 5));
    // Every few levels the shell offers to remove ads: close it, as a player would.
    if (game.until({{"screen", "RemoveAdsPopup"}}, 0)) {
        ASSERT_EQ(game.click("RemoveAdsPopup/closeButton"), "");
    }
}

// Tap to play and the hit button: the needle is running.
void startMeter(DriverProcess& game) {
    ASSERT_EQ(game.click("GamePlayMenu/buttonTapToPlay"), "");
    ASSERT_EQ(game.click("*/buttonGroupTapToHit"), "");
    ASSERT_EQ(game.mode()["meter"]["running"], true);
}

struct SlapRun {
    DriverProcess game;
    explicit SlapRun(const std::string& name, const std::vector<std::string>& extra = {})
        : game([&] {
              std::vector<std::string> args{"--data-dir", freshDataDir(name), "--seed",
                                            "5",          "--network",        "online"};
              args.insert(args.end(), extra.begin(), extra.end());
              return args;
          }()) {}
    // A first game goes straight into the first ready mode with its HUD.
    bool started() { return game.until({{"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 8); }
};

// A fresh run to the slap scene with its needle swinging.
void intoMeter(SlapRun& run) {
    ASSERT_TRUE(run.started());
    ASSERT_NO_FATAL_FAILURE(enterSlap(run.game));
    ASSERT_NO_FATAL_FAILURE(startMeter(run.game));
}

} // namespace

TEST(SlapPaper, TapToPlayThenHitThenStopTheNeedleAnywhereWinsEveryTime) {
    SlapRun run("slap-win");
    DriverProcess& game = run.game;
    ASSERT_TRUE(run.started());
    // Stops early, near the far end, on the way back, and after several swings: always a win.
    const int stopAfterFrames[] = {1, 58, 95, 301};
    int wins = 0;
    for (int frames : stopAfterFrames) {
        SCOPED_TRACE("stopped after " + std::to_string(frames) + " frames");
        ASSERT_NO_FATAL_FAILURE(enterSlap(game));
        Json m = game.mode();
        EXPECT_EQ(m["name"], "SlapPaper");
        EXPECT_EQ(m["shot"], 1);
        EXPECT_EQ(m["camera"]["settled"], true);
        EXPECT_EQ(m["tapToHit"], false);
        EXPECT_EQ(m["meter"]["shown"], false);
        EXPECT_FALSE(m["meter"].contains("stoppedAt")) << "a replay must start clean";
        // Nothing to hit before tap to play.
        EXPECT_NE(game.click("*/buttonGroupTapToHit"), "");

        ASSERT_EQ(game.click("GamePlayMenu/buttonTapToPlay"), "")
            << game.request({{"cmd", "state"}})["screens"].dump();
        m = game.mode();
        EXPECT_EQ(m["gameState"], "Play");
        EXPECT_EQ(m["shot"], 2);
        EXPECT_EQ(m["camera"]["settled"], false) << "the camera moves over half a second";
        EXPECT_EQ(m["tapToHit"], true);
        EXPECT_EQ(m["meter"]["shown"], false);
        game.request({{"cmd", "advance"}, {"seconds", 0.55}});
        EXPECT_EQ(game.mode()["camera"]["settled"], true);

        ASSERT_EQ(game.click("*/buttonGroupTapToHit"), "");
        m = game.mode();
        EXPECT_EQ(m["tapToHit"], false);
        EXPECT_EQ(m["meter"]["shown"], true);
        EXPECT_EQ(m["meter"]["running"], true);
        EXPECT_EQ(m["gameState"], "Play") << "hitting alone does not end the round";

        game.step(frames);
        ASSERT_EQ(game.click("*/buttonGroupMeter"), "");
        m = game.mode();
        EXPECT_EQ(m["gameState"], "End");
        EXPECT_EQ(m["shot"], 3);
        EXPECT_EQ(m["meter"]["running"], false);
        const double stoppedAt = m["meter"]["stoppedAt"].get<double>();
        EXPECT_LE(std::fabs(stoppedAt), 84.001);
        EXPECT_TRUE(game.until({{"screen", "CompletePopup"}}, 0));
        EXPECT_EQ(slapWins(game), ++wins);
        // The needle stays where it stopped; the camera arrives at the third shot.
        game.request({{"cmd", "advance"}, {"seconds", 0.6}});
        m = game.mode();
        EXPECT_NEAR(m["meter"]["angle"].get<double>(), stoppedAt, 1e-3);
        EXPECT_EQ(m["camera"]["settled"], true);
        EXPECT_FALSE(game.until({{"screen", "FailPopup"}}, 0));
    }
    // One end event per round, each a win.
    int ends = 0;
    const Json events = game.request({{"cmd", "events"}, {"since", 0}});
    for (const Json& e : events["events"])
        if (e["name"] == "END") {
            ++ends;
            EXPECT_EQ(e["params"]["mode"], "Game12");
            EXPECT_EQ(e["params"]["result"], "win");
        }
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(game.finish(), 0);
}

TEST(SlapPaper, TheMeterTakesOneTapAndReportsOneWin) {
    SlapRun run("slap-once");
    DriverProcess& game = run.game;
    ASSERT_NO_FATAL_FAILURE(intoMeter(run));
    // The hit button has gone with the meter's arrival.
    EXPECT_NE(game.click("*/buttonGroupTapToHit"), "");
    game.step(20);
    ASSERT_EQ(game.click("*/buttonGroupMeter"), "");
    // The shell hides the mode's canvas on the win, so the meter cannot be pressed again.
    EXPECT_NE(game.click("*/buttonGroupMeter"), "");
    EXPECT_EQ(slapWins(game), 1);
    EXPECT_EQ(game.finish(), 0);
}

TEST(SlapPaper, NeedleSwingsPlusMinus84DegreesWithATwoSecondPeriod) {
    SlapRun run("slap-needle");
    DriverProcess& game = run.game;
    ASSERT_NO_FATAL_FAILURE(intoMeter(run));
    // It starts on the +84 side, heading down.
    std::vector<double> angles{game.mode()["meter"]["angle"].get<double>()};
    EXPECT_GE(angles[0], 84 - 3 * 168 * kFrame);
    const int frames = static_cast<int>(4.5 / kFrame);
    for (int i = 0; i < frames; ++i) {
        game.step(1);
        angles.push_back(game.mode()["meter"]["angle"].get<double>());
    }
    double lo = angles[0], hi = angles[0];
    for (double a : angles)
        lo = std::min(lo, a), hi = std::max(hi, a);
    EXPECT_NEAR(hi, 84, 0.01);
    EXPECT_NEAR(lo, -84, 0.01);
    EXPECT_LT(angles[1], angles[0]);
    // Linear: 168 degrees per second everywhere but at the turns.
    int turns = 0;
    std::vector<size_t> tops;
    for (size_t i = 1; i + 1 < angles.size(); ++i) {
        const double d = angles[i] - angles[i - 1];
        const double next = angles[i + 1] - angles[i];
        if ((d < 0) != (next < 0)) {
            ++turns;
            if (d > 0) tops.push_back(i);
        } else {
            EXPECT_NEAR(std::fabs(next), 168 * kFrame, 1e-3) << "at frame " << i;
        }
    }
    // Over 4.5 s: turns at 1, 2, 3 and 4 s; two tops, 2 s apart.
    EXPECT_EQ(turns, 4);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_NEAR((tops[1] - tops[0]) * kFrame, 2.0, 1.5 * kFrame);
    EXPECT_EQ(game.finish(), 0);
}

TEST(SlapPaper, BothContestantsStandOnTheMatThroughTheSlapAndTheReplay) {
    SlapRun run("slap-stand");
    DriverProcess& game = run.game;
    ASSERT_TRUE(run.started());
    auto feetY = [&](const std::string& who) {
        const Json f = game.request({{"cmd", "find"}, {"path", who + "/Figure"}});
        return f.value("exists", false) ? f["position"][1].get<double>() : -100.0;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(enterSlap(game));
        game.step(60);
        EXPECT_NEAR(feetY("Player"), 0, 0.05);
        EXPECT_NEAR(feetY("Opponent"), 0, 0.05);
        ASSERT_NO_FATAL_FAILURE(startMeter(game));
        ASSERT_EQ(game.click("*/buttonGroupMeter"), "");
        game.step(60);
        EXPECT_NEAR(feetY("Player"), 0, 0.05);
        EXPECT_NEAR(feetY("Opponent"), 0, 0.05);
    }
}
