/*
 * Checks the revolver's rules and the chamber picker on their own, without a scene or a running
 * game. Load draws a slot and resets the count, and playOut then alternates pulls until one fires.
 * The count of empty pulls is compared with the slot, so slot 1 fires on pull 2. Random draws come
 * from fixed seeds, which makes each tally repeatable.
 */
#include "modes/roulette/revolver_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "modes/roulette/chamber_choice.h"

using namespace RussianRoulette;

namespace {

// Pulls turn by turn, starting with playerFirst, until one fires. Returns the pull
// number that fired (1-based) and who pulled it.
struct Shot {
    // Stays 0 if no pull fires, a number no real pull has, so the checks on the pull number fail.
    int pull = 0;
    bool player = false;
};
Shot playOut(RevolverRules& rules, bool playerFirst) {
    bool playerTurn = playerFirst;
    // The turn flips after each empty pull: with the player first, odd pulls are the player's. The
    // cap ends the loop even if the rules never fire.
    for (int pull = 1; pull <= 100; ++pull, playerTurn = !playerTurn)
        if (rules.Pull(playerTurn)) return {pull, playerTurn};
    return {};
}

TEST(RevolverRules, OverManySeedsTheFirstPullIsEmptyAndPullsTwoToSixFireAlike) {
    std::map<int, int> firedOn;
    constexpr int kGames = 5000;
    for (uint64_t seed = 1; seed <= kGames; ++seed) {
        eng::Random random(seed);
        RevolverRules rules;
        rules.Load(random);
        ASSERT_GE(rules.bulletSlot, 1);
        ASSERT_LE(rules.bulletSlot, 5);
        ASSERT_EQ(rules.bulletIndex, 0);
        ++firedOn[playOut(rules, rules.DrawPlayerFirst(random)).pull];
    }
    EXPECT_EQ(firedOn.count(1), 0u);
    // Slots 1 to 5 map to pulls 2 to 6, so exactly five different pull numbers must turn up.
    ASSERT_EQ(firedOn.size(), 5u);
    for (const auto& [pull, games] : firedOn) {
        EXPECT_GE(pull, 2);
        EXPECT_LE(pull, 6);
        // Each pull expects 1000 of the 5000 games; the tolerance allows 125 either way.
        EXPECT_NEAR(games / double(kGames), 0.2, 0.025) << "pull " << pull;
    }
}

struct PullCase {
    const char* name;
    int bulletSlot;
    bool neverDie;
    bool playerFirst;
    // Without the cheat this is bulletSlot + 1. With it, a fatal count on the player's turn moves
    // the shot one pull later: slot 2 with the player first would fire on pull 3, the player's, so
    // pull 4 fires instead.
    int firedOn;
    bool playerShot;
};

class RevolverPulls : public ::testing::TestWithParam<PullCase> {};

TEST_P(RevolverPulls, TheBulletFiresOnTheDrawnPull) {
    const PullCase& c = GetParam();
    RevolverRules rules;
    rules.bulletSlot = c.bulletSlot;
    rules.neverDie = c.neverDie;
    const Shot shot = playOut(rules, c.playerFirst);
    EXPECT_EQ(shot.pull, c.firedOn);
    EXPECT_EQ(shot.player, c.playerShot);
    EXPECT_EQ(rules.bulletIndex, c.firedOn - 1); // the fatal pull is not counted as empty
}

INSTANTIATE_TEST_SUITE_P(Cases, RevolverPulls,
                         ::testing::Values(
                             // With bulletSlot 1 the second pull fires: whoever did not start dies.
                             PullCase{"SlotOnePlayerStarts", 1, false, true, 2, false},
                             PullCase{"SlotOneOpponentStarts", 1, false, false, 2, true},
                             PullCase{"SlotFive", 5, false, true, 6, false},
                             // With the cheat the player's pulls click empty at and after the fatal count;
                             // the opponent's next pull fires.
                             PullCase{"CheatOnThePlayersFatalPull", 2, true, true, 4, false},
                             PullCase{"CheatOnTheOpponentsFatalPull", 1, true, true, 2, false},
                             PullCase{"CheatSlotOneOpponentStarts", 1, true, false, 3, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RevolverRules, LoadStartsAFreshGameAndEitherMayShootFirst) {
    RevolverRules rules;
    // Leftovers of an earlier game, which Load must clear.
    rules.bulletIndex = 4;
    rules.neverDie = true;
    int playerFirst = 0;
    constexpr int kGames = 2000;
    for (uint64_t seed = 1; seed <= kGames; ++seed) {
        eng::Random random(seed);
        rules.Load(random);
        EXPECT_EQ(rules.bulletIndex, 0);
        EXPECT_FALSE(rules.neverDie);
        playerFirst += rules.DrawPlayerFirst(random) ? 1 : 0;
    }
    EXPECT_NEAR(playerFirst / double(kGames), 0.5, 0.03);
}

TEST(ChamberChoice, OnlyTheFirstTapChoosesAndTheTimerThenStops) {
    eng::Random random(1);
    ChamberChoice choice;
    choice.Init(6, 5);
    // Chambers run from 0 to 5. The refused tap does not use up the choice, as the next one is
    // accepted.
    EXPECT_EQ(choice.Tap(6), -1); // no such chamber: nothing chosen
    EXPECT_EQ(choice.Tap(2), 2);
    EXPECT_EQ(choice.Tap(4), -1);
    const float fill = choice.fill();
    // Ten seconds is twice the time limit, so a timer still running would pick a chamber here.
    EXPECT_EQ(choice.Advance(10, random), -1);
    EXPECT_EQ(choice.fill(), fill);
    EXPECT_EQ(choice.chosen(), 2);
    EXPECT_FALSE(choice.done());
}

TEST(ChamberChoice, NoTapInTimePicksAChamberAndALaterTapDoesNothing) {
    std::map<int, int> picked;
    for (uint64_t seed = 1; seed <= 600; ++seed) {
        eng::Random random(seed);
        ChamberChoice choice;
        choice.Init(6, 5);
        int chosen = -1, frames = 0;
        // The frame cap keeps a timer that never runs out from hanging the test.
        while (chosen < 0 && frames < 1000) {
            chosen = choice.Advance(1.0f / 60.0f, random);
            ++frames;
        }
        // Five seconds at 1/60 s is 300 steps; one step either way allows for float rounding.
        EXPECT_NEAR(frames, 300, 1);
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen, 6);
        ++picked[chosen];
        EXPECT_TRUE(choice.done());
        EXPECT_EQ(choice.fill(), 0.0f);
        EXPECT_EQ(choice.Tap((chosen + 1) % 6), -1);
        EXPECT_EQ(choice.chosen(), chosen);
        // Opened again (the next game): a tap counts again.
        choice.Init(6, 5);
        EXPECT_EQ(choice.Tap(3), 3);
    }
    // 600 draws over six chambers average 100 each.
    EXPECT_EQ(picked.size(), 6u);
    for (const auto& [chamber, n] : picked)
        EXPECT_NEAR(n, 100, 35) << "chamber " << chamber;
}

} // namespace
