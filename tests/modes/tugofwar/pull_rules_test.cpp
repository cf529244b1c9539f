// The pull's rules on their own: how long a boost counts, what a tap costs, which way the
// rope steps, when the bots re-roll, and where the player may stand.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "modes/tugofwar/pull_rules.h"

using namespace TugOfWar;

namespace {

const PullDef kDef;

TEST(TugBoosts, ABoostCountsForExactlyTwoSeconds) {
    // Taps at t = 10 and t = 11, read in time order: each counts from its tap up to, not
    // including, tap + 2.
    struct Case {
        double at;
        float expected;
    };
    Boosts boosts;
    boosts.Add(10, kDef.boostStrength, kDef.boostSeconds);
    // These reads come before the second Add because Current() drops what has expired: time may
    // only move forward through the test.
    for (const Case& c : {Case{10, 33}, Case{10.999, 33}}) {
        SCOPED_TRACE(c.at);
        EXPECT_FLOAT_EQ(boosts.Current(c.at), c.expected);
    }
    boosts.Add(11, kDef.boostStrength, kDef.boostSeconds);
    // At 11 both boosts count, 33 + 33 = 66. At 12 the first has reached 10 + 2 and is out,
    // leaving 33; at 13 the second is out too.
    for (const Case& c : {Case{11, 66}, Case{11.999, 66}, Case{12, 33}, Case{12.999, 33}, Case{13, 0}}) {
        SCOPED_TRACE(c.at);
        EXPECT_FLOAT_EQ(boosts.Current(c.at), c.expected);
    }
    EXPECT_EQ(boosts.Count(), 0) << "expired boosts are dropped";
}

// Adding at a time that already has an entry must sum the strengths, not replace them: one entry
// of 66 that ends at 7.
TEST(TugBoosts, TwoTapsInOneInstantShareAnEntryAndBothCount) {
    Boosts boosts;
    boosts.Add(5, 33, 2);
    boosts.Add(5, 33, 2);
    EXPECT_EQ(boosts.Count(), 1);
    EXPECT_FLOAT_EQ(boosts.Current(6), 66);
}

TEST(TugPowerBar, TapsCostTenPercentAndDoNothingBelowIt) {
    struct Case {
        float percent;
        bool taken;
        float after;
    };
    // A bar holding exactly the cost is enough, 10 - 10 = 0, while 9.99 is refused and left
    // untouched.
    const Case cases[] = {
        {100, true, 90}, {10, true, 0}, {10.5f, true, 0.5f}, {9.99f, false, 9.99f}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        PowerBar bar{c.percent};
        EXPECT_EQ(bar.TryUse(kDef.tapCost), c.taken);
        EXPECT_NEAR(bar.percent, c.after, 1e-4);
    }
}

TEST(TugPowerBar, RefillsTwentyPercentASecondUpToFull) {
    struct Case {
        float from, seconds, to;
        int shown;
    };
    // 42.5 plus 0.1 s at 20 a second is 44.5, shown as 44 because the display rounds down. 95 + 20
    // would be 115 and is capped at 100.
    const Case cases[] = {{0, 0.5f, 10, 10}, {42.5f, 0.1f, 44.5f, 44}, {95, 1, 100, 100}, {100, 3, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        PowerBar bar{c.from};
        bar.Refill(c.seconds, kDef.refillPerSecond);
        EXPECT_NEAR(bar.percent, c.to, 1e-4);
        EXPECT_EQ(bar.Shown(), c.shown);
    }
}

TEST(TugPowerBar, TappingFasterThanItRefillsEmptiesIt) {
    // Five taps a second for five seconds: the bar runs dry and taps start to fail.
    PowerBar bar;
    int taken = 0;
    for (int frame = 0; frame < 300; ++frame) {
        bar.Refill(1.0f / 60, kDef.refillPerSecond);
        // Tries fall on frames 0, 12 and so on to 288, 25 in all, and each success adds 1. The
        // refill gives 4 % between tries against 10 % a tap, so the bar loses 6 % a round until it
        // runs short.
        if (frame % 12 == 0) taken += bar.TryUse(kDef.tapCost);
    }
    EXPECT_LT(taken, 25);
    EXPECT_GE(taken, 19); // the full bar, then two taps a second from the refill
}

TEST(TugRope, StepsTowardTheStrongerSideAndStaysOnEqualPower) {
    struct Case {
        float left, right, move;
    };
    // Left is negative. The step has the same size whatever the gap: a lead of 1 and a lead of
    // 0.01 both move the rope 0.065.
    const Case cases[] = {{100, 99, -0.065f}, {0, 0.01f, 0.065f}, {250, 250, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right);
        EXPECT_FLOAT_EQ(RopeMove(c.left, c.right, kDef.ropeStep), c.move);
    }
}

TEST(TugClock, StepsEveryQuarterSecondAndRerollsEverySecondFromTheFirstStep) {
    PullClock clock;
    clock.Start();
    std::vector<int> steps, rerolls;
    for (int frame = 1; frame <= 150; ++frame) { // 2.5 s at 60 frames a second
        // Tick() is true only on frames where the rope steps, so a reroll is asked for on those
        // frames alone.
        if (!clock.Tick(1.0f / 60, kDef)) continue;
        steps.push_back(frame);
        if (clock.TakeReroll(kDef)) rerolls.push_back(frame);
    }
    // The first step comes on the first frame, without a wait. After that a quarter second is 15
    // frames, and a reroll falls on every fourth step, 60 frames apart.
    EXPECT_EQ(steps, (std::vector<int>{1, 16, 31, 46, 61, 76, 91, 106, 121, 136}));
    EXPECT_EQ(rerolls, (std::vector<int>{1, 61, 121}));
}

TEST(TugBots, StrengthsStayInTheirTeamsRanges) {
    eng::Random random(3);
    float leftMax = 0, rightMax = 0, lowest = 1000;
    // The upper checks need many draws: each maximum has to come within 1 of its team's limit, not
    // merely stay under it. The fixed seed makes the result repeatable.
    for (int i = 0; i < 4000; ++i) {
        const float l = RollStrength(random, false, kDef), r = RollStrength(random, true, kDef);
        leftMax = std::max(leftMax, l), rightMax = std::max(rightMax, r);
        lowest = std::min({lowest, l, r});
    }
    EXPECT_GE(lowest, 10);
    EXPECT_LE(leftMax, 100);
    EXPECT_GT(leftMax, 99);
    EXPECT_LE(rightMax, 110);
    EXPECT_GT(rightMax, 109);
}

TEST(TugPlayerSlot, IsDrawnFromSlotSixToTheFront) {
    struct Case {
        int teamSize;
        std::set<int> slots;
    };
    // A team of 7 leaves slot 6 alone. A team too short to have a slot six gives its front slot, 3
    // for a team of 4, and an empty team gives 0 rather than a negative index.
    const Case cases[] = {{8, {6, 7}}, {10, {6, 7, 8, 9}}, {7, {6}}, {4, {3}}, {0, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teamSize);
        eng::Random random(9);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i)
            seen.insert(PickPlayerSlot(random, c.teamSize, kDef));
        // Comparing whole sets catches a slot outside the range as well as one that is never
        // drawn.
        EXPECT_EQ(seen, c.slots);
    }
}

} // namespace
