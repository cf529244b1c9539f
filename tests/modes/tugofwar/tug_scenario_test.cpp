// The tug of war in whole in-process runs on fresh data folders, input through the driver's
// requests: with no input the right team wins every seed; a player who keeps tapping wins
// most; the power button's cost and boosts as the driver sees them; the haul and the fall.
#include <gtest/gtest.h>

#include <cmath>

#include "modes/support/counting_services.h"
#include "modes/support/mode_run.h"
#include "modes/tugofwar/tugofwar_mode.h"
#include "shell/game/global_info.h"

using eng::Json;
using testing_support::CountingServices;
using testing_support::ModeRun;

namespace {

constexpr int kNever = -1;           // taps: none
constexpr int kWhenever = 0;         // taps: whenever the bar holds a tap's cost (looked at every frame)
constexpr double kLongestPull = 150; // s of play a pull is given to end

struct Tug {
    ModeRun r;
    CountingServices shell; // after the run: the shell's services are installed by then

    Tug(const std::string& name, uint64_t seed)
        : r("tug-" + name + "-" + std::to_string(seed),
            testing_support::ModeRunDef(TugOfWar::kSceneName, seed)) {}

    bool tap() { return r.run.click("*/UsePowerButton").empty(); }
    // Plays until a team falls: a tap every `every` frames when the bar allows it (kWhenever:
    // each frame it allows one; kNever: none). The mode's state when it fell.
    Json pull(int every) {
        const int frames = every > 0 ? every : 1;
        for (int f = 0; f < kLongestPull * 60; f += frames) {
            const Json m = r.mode();
            if (m["isEnd"] == true) return m;
            if (every != kNever && m["powerPercent"].get<double>() >= 10) {
                EXPECT_TRUE(tap());
            }
            r.frames(frames);
        }
        ADD_FAILURE() << "no team fell in " << kLongestPull << " s";
        return r.mode();
    }
};

TEST(TugOfWar, WithNoInputTheRightTeamWinsEverySeedAndTheLossIsReportedOnce) {
    for (uint64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        Tug t("idle", seed);
        ASSERT_TRUE(t.r.play());
        const Json clock = t.r.run.request({{"cmd", "find"}, {"path", "GamePlayMenu/clockParent"}});
        EXPECT_EQ(clock["exists"], true);
        EXPECT_EQ(clock["active"], false) << "the HUD shows no clock in this mode";
        Json m = t.r.mode();
        EXPECT_GE(m["playerSlot"].get<int>(), 6) << "the player stands from slot six to the front";
        EXPECT_LE(m["playerSlot"].get<int>(), 7);
        m = t.pull(kNever);
        EXPECT_EQ(m["winner"], "right");
        EXPECT_EQ(m["fallen"]["left"].front(), 7) << "the front member goes first";
        EXPECT_EQ(m["powerBarShown"], false);
        ASSERT_TRUE(t.r.run.until([&] { return t.r.run.shown(Quorrel::GlobalInfo::FailPopup); }, 10));
        m = t.r.mode();
        EXPECT_EQ(m["fallen"]["left"].size(), 8u) << "the whole team is dragged in";
        EXPECT_EQ(m["fallen"]["right"].size(), 0u);
        EXPECT_EQ(m["player"]["alive"], false);
        EXPECT_NEAR(m["ropeX"].get<double>(), 15, 1e-4) << "hauled 15 m to the right";
        t.r.frames(300);
        EXPECT_EQ(t.shell.failed, 1);
        EXPECT_EQ(t.shell.completed, 0);
    }
}

struct Rate {
    const char* name;
    int every;            // frames between taps
    int minWins, maxWins; // of the seeds below
};
constexpr uint64_t kSeeds[] = {1, 2, 3, 4, 5, 6};

class TugTapper : public testing::TestWithParam<Rate> {};

// Two taps a second is what the bar refills: a player who keeps that up wins most pulls,
// one who taps once a second loses most. Human rates win.
TEST_P(TugTapper, WinsAsOftenAsItsTapRateDeserves) {
    const Rate rate = GetParam();
    int wins = 0;
    for (uint64_t seed : kSeeds) {
        Tug t(rate.name, seed);
        ASSERT_TRUE(t.r.play());
        wins += t.pull(rate.every)["winner"] == "left";
    }
    EXPECT_GE(wins, rate.minWins);
    EXPECT_LE(wins, rate.maxWins);
}

INSTANTIATE_TEST_SUITE_P(Rates, TugTapper,
                         testing::Values(Rate{"whenever", kWhenever, 5, 6}, Rate{"five_a_second", 12, 5, 6},
                                         Rate{"once_a_second", 60, 0, 1}),
                         [](const testing::TestParamInfo<Rate>& rate) {
                             return std::string(rate.param.name);
                         });

TEST(TugOfWar, EachTapCostsTenPercentBelowWhichTapsDoNothingAndABoostLastsTwoSeconds) {
    Tug t("taps", 3);
    ASSERT_TRUE(t.r.play());
    Json m = t.r.mode();
    EXPECT_EQ(m["powerBarShown"], true);
    EXPECT_EQ(m["powerText"], "100%");
    // One boost of 33, for two seconds from the press.
    ASSERT_TRUE(t.tap());
    const double pressed = t.r.time();
    EXPECT_FLOAT_EQ(t.r.mode()["playerPower"].get<float>(), 33);
    ASSERT_TRUE(t.r.run.until([&] { return t.r.time() >= pressed + 1.95; }, 3));
    EXPECT_FLOAT_EQ(t.r.mode()["playerPower"].get<float>(), 33);
    ASSERT_TRUE(t.r.run.until([&] { return t.r.time() >= pressed + 2.05; }, 3));
    EXPECT_FLOAT_EQ(t.r.mode()["playerPower"].get<float>(), 0);

    // Presses faster than the refill run the bar down; below 10 % a press does nothing.
    ASSERT_NEAR(t.r.mode()["powerPercent"].get<double>(), 100, 1e-4);
    int refused = 0;
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const Json before = t.r.mode();
        ASSERT_TRUE(t.tap());
        m = t.r.mode();
        const double was = before["powerPercent"].get<double>(), now = m["powerPercent"].get<double>();
        EXPECT_EQ(m["powerText"], std::to_string(static_cast<int>(std::floor(now))) + "%") << "rounded down";
        if (m["taps"] == before["taps"]) {
            ++refused;
            EXPECT_LT(was, 10);
            EXPECT_GT(now, was) << "a refused press costs nothing";
            EXPECT_EQ(m["playerPower"], before["playerPower"]);
        } else {
            EXPECT_NEAR(now - was, -10, 1.5) << "10 %, less what the press's frames refilled";
            EXPECT_GT(m["playerPower"].get<float>(), before["playerPower"].get<float>());
        }
    }
    EXPECT_GE(refused, 8);
    m = t.r.mode();
    t.r.frames(30); // half a second refills 10 %
    EXPECT_NEAR(t.r.mode()["powerPercent"].get<double>() - m["powerPercent"].get<double>(), 10, 0.01);
}

TEST(TugOfWar, EqualPowerLeavesTheRopeWhereItIs) {
    // At the first step the bots have not been rolled yet: nobody pulls, nothing moves.
    Tug t("equal", 4);
    ASSERT_TRUE(t.r.play());
    t.r.frames(1);
    Json m = t.r.mode();
    EXPECT_EQ(m["leftPower"], 0);
    EXPECT_EQ(m["rightPower"], 0);
    t.r.frames(14);
    EXPECT_EQ(t.r.mode()["ropeX"], 0);
    t.r.frames(16); // the next step, with rolled strengths, moves it
    m = t.r.mode();
    EXPECT_NE(m["leftPower"], m["rightPower"]);
    EXPECT_NE(m["ropeX"], 0);
}

TEST(TugOfWar, AWinHaulsTheRopeFifteenMetresWhateverIsPressedAndTheLosersFallOneByOne) {
    Tug t("win", 2);
    ASSERT_TRUE(t.r.play());
    Json m = t.pull(kWhenever);
    ASSERT_EQ(m["winner"], "left");
    const double fellAt = t.r.time();
    EXPECT_EQ(m["fallen"]["right"].front(), 7);
    // The bar is gone with the pull: a press has nothing to press, and the rope goes on.
    EXPECT_FALSE(t.tap());
    std::vector<size_t> fallenSeen{m["fallen"]["right"].size()};
    while (!t.r.run.shown(Quorrel::GlobalInfo::CompletePopup) && t.r.time() - fellAt < 10) {
        t.r.frames(1);
        const size_t n = t.r.mode()["fallen"]["right"].size();
        if (n != fallenSeen.back()) fallenSeen.push_back(n);
    }
    ASSERT_TRUE(t.r.run.shown(Quorrel::GlobalInfo::CompletePopup));
    // The 4 s haul, then 3 s of cheering.
    EXPECT_NEAR(t.r.time() - fellAt, 7, 0.05);
    m = t.r.mode();
    EXPECT_NEAR(m["ropeX"].get<double>(), -15, 1e-4);
    EXPECT_EQ(fallenSeen.back(), 8u);
    EXPECT_GE(fallenSeen.size(), 5u) << "the losers go over the edge one by one, not all at once";
    EXPECT_EQ(m["fallen"]["left"].size(), 0u);
    EXPECT_EQ(m["onFloor"], 8) << "every loser lies on the chasm floor";
    EXPECT_EQ(m["player"]["alive"], true);
    EXPECT_EQ(t.shell.completed, 1);
    EXPECT_EQ(t.shell.failed, 0);
}

} // namespace
