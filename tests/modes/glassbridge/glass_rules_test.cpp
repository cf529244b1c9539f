// The bridge's plain rules: the tempered path over many seeds, where jumps lead, the bots'
// caution, the launch velocity, the queue with its turn countdown, and the match clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "modes/glassbridge/bridge_rules.h"
#include "modes/glassbridge/match_clock.h"
#include "modes/glassbridge/turn_queue.h"

using namespace GlassBridge;

namespace {

// One frame at 60 a second, which is both the step of the queue and clock runs and the unit of
// their tolerances.
constexpr float kFrame = 1.0f / 60;

TEST(GlassRules, TheTemperedPathNeverSkipsARowOverManySeeds) {
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        eng::Random random(seed);
        const TemperedPath holds = DrawTemperedPath(random);
        std::vector<int> indices;
        for (int k = 0; k < kPanelCount; ++k)
            if (holds[static_cast<size_t>(k)]) indices.push_back(k);
        // An assert rather than an expectation, since front() and back() below are undefined on an
        // empty vector.
        ASSERT_FALSE(indices.empty()) << "seed " << seed;
        // The start platform reaches only panels 0 and 1, and only 14 and 15 reach the far
        // platform, so the path must hold at both ends.
        EXPECT_LE(indices.front(), 1) << "seed " << seed;
        EXPECT_GE(indices.back(), 14) << "seed " << seed;
        for (size_t i = 1; i < indices.size(); ++i) {
            // A jump gains one or two indices. After panel 4 the next that holds must be 5 or 6; a
            // gap of 3 would leave the player with plain glass only.
            const int gap = indices[i] - indices[i - 1];
            EXPECT_TRUE(gap == 1 || gap == 2)
                << "seed " << seed << " between " << indices[i - 1] << " and " << indices[i];
        }
    }
}

TEST(GlassRules, TheTemperedPathVariesWithTheSeed) {
    eng::Random a(1), b(2), c(3);
    const TemperedPath pa = DrawTemperedPath(a), pb = DrawTemperedPath(b), pc = DrawTemperedPath(c);
    // Two of the three paths may coincide by chance; the test fails only when all three are equal.
    EXPECT_FALSE(pa == pb && pb == pc);
}

struct JumpCase {
    Land land;
    int step;
    Side side;
    int target;
};

class GlassJump : public testing::TestWithParam<JumpCase> {};

TEST_P(GlassJump, LeadsAcrossOneRowOrTwoRowsInTheSameLane) {
    const JumpCase& c = GetParam();
    const int target = JumpTarget(c.land, c.step, c.side);
    EXPECT_EQ(target, c.target);
    // The target lies in the lane the jump is to: the right lane holds the even panels.
    if (target < kPanelCount) {
        // Skipped for target 16, which is the far platform and lies in neither lane.
        EXPECT_EQ(LandOf(target), c.side == Side::Left ? Land::Left : Land::Right);
    }
}

// Changing lanes adds 1 and keeping the lane adds 2: from panel 1 on the left, Right leads to 2
// and Left to 3. From the platform, Right leads to 0 and Left to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, GlassJump,
    testing::Values(JumpCase{Land::Start, 0, Side::Left, 1}, JumpCase{Land::Start, 0, Side::Right, 0},
                    JumpCase{Land::Right, 0, Side::Left, 1}, JumpCase{Land::Right, 0, Side::Right, 2},
                    JumpCase{Land::Left, 1, Side::Left, 3}, JumpCase{Land::Left, 1, Side::Right, 2},
                    JumpCase{Land::Left, 15, Side::Right, 16}, // the far platform
                    JumpCase{Land::Right, 14, Side::Right, 16}, JumpCase{Land::Right, 14, Side::Left, 15}));

TEST(GlassRules, PanelsZigzagRowByRowWithTheEvenOnesInTheRightLane) {
    // Three different sizes, so that mixing them up shows. Panel 1 is expected at x = -0.6 and z =
    // 0.6 + 0.25 + 1.7 = 2.55.
    const float w = 1.2f, px = 0.8f, pz = 0.5f;
    for (int k = 0; k < kPanelCount; ++k) {
        const eng::Vec3 p = PanelPosition(k, w, px, pz);
        EXPECT_FLOAT_EQ(p.x, k % 2 == 0 ? w / 2 + px : -w / 2) << k;
        EXPECT_FLOAT_EQ(p.z, w / 2 + pz / 2 + (w + pz) * static_cast<float>(k)) << k;
        EXPECT_FLOAT_EQ(p.y, 0);
    }
}

TEST(GlassRules, BotsAvoidOnlyPanelsThatAreGone) {
    std::array<bool, kPanelCount> there{};
    there.fill(true);
    there[2] = false;
    EXPECT_FALSE(BotMayJump(Land::Right, 0, Side::Right, there)); // onto the gone panel 2
    EXPECT_TRUE(BotMayJump(Land::Right, 0, Side::Left, there));
    EXPECT_TRUE(BotMayJump(Land::Left, 15, Side::Left, there)); // the far platform is always there
    // With every panel gone, a jump from 14 to the far platform is still allowed, while one from
    // the start onto panel 1 is refused.
    there.fill(false);
    EXPECT_TRUE(BotMayJump(Land::Right, 14, Side::Right, there));
    EXPECT_FALSE(BotMayJump(Land::Start, 0, Side::Left, there));
}

TEST(GlassRules, TheBallisticLaunchLandsOnTheTarget) {
    const eng::Vec3 from{0.9f, 0, 0.2f};
    for (const eng::Vec3 to :
         {eng::Vec3{-0.6f, 0, 1.9f}, eng::Vec3{0.9f, 0, 3.6f}, eng::Vec3{0.1f, 0, 6.4f}}) {
        eng::Vec3 p = from, v = BallisticVelocity(from, to, 45, 9.81f);
        EXPECT_NEAR(v.y, glm::length(eng::Vec3(v.x, 0, v.z)), 1e-4f) << "45 degrees";
        const float dt = 1e-4f;
        // The height starts at 0, so the loop must step once before it tests for landing. For the
        // first target, 2.27 units away, the flight lasts about 0.68 s.
        do {
            p += v * dt;
            v.y -= 9.81f * dt;
        } while (p.y > 0 || v.y > 0);
        EXPECT_NEAR(p.x, to.x, 0.01f);
        EXPECT_NEAR(p.z, to.z, 0.01f);
    }
}

// --- the queue

struct QueueRun {
    TurnQueue queue;
    eng::Random random{5};
    std::vector<float> botTimes; // s from the start when each bot set off
    // -1 means it has not happened. t carries on from one run to the next, so all times count from
    // the first run.
    float turnAt = -1, killedAt = -1, t = 0;

    void run(float seconds, bool playing = true, float jumpAt = -1) {
        for (float end = t + seconds; t < end; t += kFrame) {
            // Stays true from the jump on, as the queue is told each frame whether the player has
            // jumped, not just on the frame it does.
            const bool jumped = jumpAt >= 0 && t >= jumpAt;
            const TurnQueue::Step s = queue.Update(kFrame, playing, jumped, random);
            if (s.startBot >= 0) {
                // Bots must set off in index order, none skipped or repeated: the next index
                // equals the number already gone.
                EXPECT_EQ(s.startBot, static_cast<int>(botTimes.size()));
                botTimes.push_back(t);
            }
            if (s.turnStarted) turnAt = t;
            if (s.killPlayer) killedAt = t;
        }
    }
};

struct QueueCase {
    int place;
    float jumpAt; // s after the start the player jumps (-1: never)
    // Compared only when the turn comes; it is then place - 1, so the 0 in the early jumper's row
    // is not checked.
    int botsBeforeTurn;
    bool turnComes;
    bool killed;
};

class GlassQueue : public testing::TestWithParam<QueueCase> {};

TEST_P(GlassQueue, BotsAheadGoFirstThenThePlayerHasFiveSeconds) {
    const QueueCase& c = GetParam();
    QueueRun r;
    r.queue.Start(15, c.place);
    r.run(40, true, c.jumpAt);
    EXPECT_EQ(r.turnAt >= 0, c.turnComes);
    if (c.turnComes) {
        int before = 0;
        // A bot that sets off in the very frame the turn starts counts as ahead of the player.
        for (float bt : r.botTimes)
            before += bt <= r.turnAt;
        EXPECT_EQ(before, c.botsBeforeTurn);
    }
    EXPECT_EQ(r.killedAt >= 0, c.killed);
    if (c.killed) {
        EXPECT_NEAR(r.killedAt - r.turnAt, 5, 2 * kFrame);
    }
    // Bots set off at least 1.1 s apart; the first after the player's jump waits 1.5 s more.
    for (size_t i = 1; i < r.botTimes.size(); ++i)
        EXPECT_GE(r.botTimes[i] - r.botTimes[i - 1], 1.1f - kFrame) << i;
    if (c.jumpAt >= 0) {
        EXPECT_EQ(r.botTimes.size(), 15u) << "everyone follows the player";
        // Only the first bot after the jump is held to the extra wait, hence the break; later ones
        // are covered by the spacing check above.
        for (float bt : r.botTimes)
            if (bt > c.jumpAt) {
                EXPECT_GE(bt, c.jumpAt + 1.5f - kFrame);
                break;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GlassQueue,
                         testing::Values(QueueCase{1, -1, 0, true, true},      // first, never jumps
                                         QueueCase{4, -1, 3, true, true},      // three bots ahead
                                         QueueCase{5, 2.0f, 0, false, false},  // jumps early: no turn
                                         QueueCase{3, 3.0f, 2, true, false},   // jumps in its turn
                                         QueueCase{2, 5.5f, 1, true, false})); // jumps before its 5 s run out

TEST(GlassQueueRules, NoFirstJumpForAMomentAfterABotSetsOff) {
    QueueRun r;
    r.queue.Start(15, 5);
    EXPECT_TRUE(r.queue.canJump());
    // A single frame is enough for the first bot to go. The jump is then still barred about 0.27 s
    // into the run and free again by about 0.37 s.
    r.run(kFrame);
    ASSERT_EQ(r.botTimes.size(), 1u);
    EXPECT_FALSE(r.queue.canJump());
    r.run(0.25f);
    EXPECT_FALSE(r.queue.canJump());
    r.run(0.1f);
    EXPECT_TRUE(r.queue.canJump());
}

TEST(GlassQueueRules, TheQueueAndTheCountdownStandStillWhileNobodyPlays) {
    QueueRun r;
    r.queue.Start(15, 3);
    // Ten idle seconds must not be saved up: the first bot goes only once play begins.
    r.run(10, false);
    EXPECT_TRUE(r.botTimes.empty());
    r.run(2.5f);
    EXPECT_EQ(r.botTimes.size(), 2u);
    r.run(1.0f, false);
    EXPECT_EQ(r.botTimes.size(), 2u);
}

TEST(GlassQueueRules, ThePlayersFirstJumpStopsItsCountdown) {
    QueueRun r;
    r.queue.Start(15, 1);
    r.run(kFrame);
    ASSERT_TRUE(r.queue.countdownRunning());
    // With the frame before, this makes about 4.92 s, just short of the five that would kill the
    // player.
    r.run(4.9f);
    EXPECT_TRUE(r.queue.countdownRunning());
    // r.t is read before the run begins, so the jump falls on its first frame, and the ten seconds
    // then pass well beyond the old deadline.
    r.run(10, true, r.t);
    EXPECT_FALSE(r.queue.countdownRunning());
    EXPECT_LT(r.killedAt, 0);
}

// --- the clock

TEST(GlassClock, CountsThirtySecondsOfPlayOnlyAndReportsItsZeroOnce) {
    MatchClock clock;
    EXPECT_FALSE(clock.Update(1, true)) << "not started";
    EXPECT_FLOAT_EQ(clock.left(), 30);
    clock.Start();
    EXPECT_FALSE(clock.Update(kFrame, true));
    EXPECT_FLOAT_EQ(clock.left(), 30) << "the first frame shows the full time";
    int zeros = 0;
    float played = 0;
    // Sixty seconds with two in every three played give 40 s of play, so the clock reaches zero
    // with time to spare for a second report to show up.
    for (int i = 0; i < 60 * 60; ++i) {
        const bool playing = (i / 60) % 3 != 0; // a second of standing still in every three
        if (clock.Update(kFrame, playing)) ++zeros;
        // Running is asked after the update, so play past the zero is not added; otherwise the sum
        // would come to 40 rather than 30.
        if (playing && clock.running()) played += kFrame;
    }
    EXPECT_EQ(zeros, 1);
    EXPECT_FLOAT_EQ(clock.left(), 0);
    EXPECT_NEAR(played, 30, 2 * kFrame);
}

} // namespace
