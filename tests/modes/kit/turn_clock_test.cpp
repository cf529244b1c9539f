/*
 * Steps a TurnClock by hand at a sixtieth of a second and checks when it warns and expires. runOut
 * turns the result of each step into frame numbers, which the table of cases is compared with. The
 * remaining tests cover pausing, stopping, restarting and one oversized step.
 */
#include "modes/kit/turn_clock.h"

#include <gtest/gtest.h>

using Quorrel::kit::TurnClock;
using Quorrel::kit::TurnClockDef;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ClockRun {
    int warnings = 0;
    // Frames count from 1, so -1 means the event did not happen within the budget.
    int warningFrame = -1;
    int expiredFrame = -1;
};

// Steps the clock frame by frame until it expires (or the frame budget is spent).
ClockRun runOut(TurnClock& clock, int frames) {
    ClockRun r;
    for (int f = 1; f <= frames; ++f) {
        const auto tick = clock.Advance(kFrame);
        if (tick.warning) {
            ++r.warnings;
            r.warningFrame = f;
        }
        if (tick.expired) {
            r.expiredFrame = f;
            break;
        }
    }
    return r;
}

struct ClockCase {
    const char* name;
    TurnClockDef def;
    int warnings;
    int warningFrame; // first frame with no more than warnAt left
    int expiredFrame;
};

class TurnClockRuns : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TurnClockRuns, WarnsOnceAtTheMarkAndExpiresAtZero) {
    const ClockCase& c = GetParam();
    TurnClock clock;
    clock.Start(c.def);
    const ClockRun r = runOut(clock, 100000);
    EXPECT_EQ(r.warnings, c.warnings);
    if (c.warnings > 0) {
        // One frame of slack absorbs the rounding of summing 1/60, which a float cannot hold
        // exactly.
        EXPECT_NEAR(r.warningFrame, c.warningFrame, 1);
    }
    EXPECT_NEAR(r.expiredFrame, c.expiredFrame, 1);
    EXPECT_TRUE(clock.expired());
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(clock.timeLeft(), 0.0f);
    // A spent clock stays spent.
    EXPECT_FALSE(clock.Advance(kFrame).expired);
}

// Expected frames are seconds times 60: Trigger warns after 10.9 - 6.2 = 4.7 s, frame 282. A mark
// of -1 lies below zero and is not reached before expiry; a mark of 5 in a 2 s turn is already
// passed on the first step.
INSTANTIATE_TEST_SUITE_P(Cases, TurnClockRuns,
                         ::testing::Values(ClockCase{"Teeth", {10, 6}, 1, 240, 600},
                                           ClockCase{"Trigger", {10.9f, 6.2f}, 1, 282, 654},
                                           ClockCase{"NoWarning", {3, -1}, 0, 0, 180},
                                           ClockCase{"WarnFromTheStart", {2, 5}, 1, 1, 120}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TurnClock, APausedClockStandsStillAndAStopOrRestartEndsTheTurn) {
    TurnClock clock;
    clock.Start({10, 6});
    for (int i = 0; i < 120; ++i)
        clock.Advance(kFrame);
    clock.SetPaused(true);
    for (int i = 0; i < 1000; ++i)
        clock.Advance(kFrame);
    EXPECT_NEAR(clock.timeLeft(), 8.0f, 1e-3f);
    clock.SetPaused(false);
    // The first 120 steps used 2 s, so the remaining 8 s take 480 frames.
    EXPECT_NEAR(runOut(clock, 100000).expiredFrame, 480, 1);

    // A stopped clock never warns nor expires; a new turn warns again.
    clock.Start({10, 6});
    clock.Stop();
    // 1000 frames exceed 16 s, so a clock still running would have expired.
    EXPECT_EQ(runOut(clock, 1000).expiredFrame, -1);
    clock.Start({10, 6});
    EXPECT_EQ(runOut(clock, 100000).warnings, 1);
}

TEST(TurnClock, OneLongStepPastBothMarksReportsBoth) {
    TurnClock clock;
    clock.Start({10, 6});
    const auto tick = clock.Advance(11);
    EXPECT_TRUE(tick.warning);
    EXPECT_TRUE(tick.expired);
}

} // namespace
