/*
 * Checks the teeth's rules on their own, with no scene or controller, by dealing from seeded
 * random numbers and reading the counters and each tooth's state back. A tooth leaves the
 * available ones in two ways: HideTeeth() presses it and lowers a counter, while GetRandomTeeth()
 * only takes it for a computer contestant, leaving it unpressed. Deal() comes first in each test,
 * and many seeds are tried where the outcome depends on chance.
 */
#include "modes/crocodile/teeth_rules.h"

#include <gtest/gtest.h>

#include <set>

using namespace CrocodileDentist;

namespace {

struct DealCase {
    int teeth;
    int safe, bad;
};

class TeethDeal : public ::testing::TestWithParam<DealCase> {};

TEST_P(TeethDeal, CountersStartAtTheSafeAndBadTeethDealt) {
    const DealCase& c = GetParam();
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        eng::Random random(seed);
        TeethRules rules;
        rules.Deal(c.teeth, random);
        EXPECT_EQ(rules.correctCount(), c.safe);
        EXPECT_EQ(rules.wrongCount(), c.bad);
        int bad = 0;
        // Counts the bad teeth one by one, so the counter is compared with the deal itself and not
        // just with the expected number.
        for (int t = 0; t < rules.count(); ++t) {
            bad += rules.isSafe(t) ? 0 : 1;
            EXPECT_FALSE(rules.isUsed(t));
        }
        EXPECT_EQ(bad, c.bad);
        EXPECT_EQ(static_cast<int>(rules.availableTeeth().size()), c.teeth);
    }
}

// Four teeth are bad unless fewer are dealt: 5 teeth give 1 safe and 4 bad, 2 teeth give 2 bad and
// none safe, and an empty deal leaves both counters at 0.
INSTANTIATE_TEST_SUITE_P(Counts, TeethDeal,
                         ::testing::Values(DealCase{12, 8, 4}, DealCase{5, 1, 4}, DealCase{4, 0, 4},
                                           DealCase{2, 0, 2}, DealCase{0, 0, 0}),
                         [](const auto& p) { return "Teeth" + std::to_string(p.param.teeth); });

TEST(TeethRules, EveryToothCanBeBadAndTheDealChangesWithTheSeed) {
    std::set<int> everBad;
    std::set<std::vector<bool>> deals;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        eng::Random random(seed);
        TeethRules rules;
        rules.Deal(12, random);
        std::vector<bool> safe;
        for (int t = 0; t < 12; ++t) {
            safe.push_back(rules.isSafe(t));
            if (!rules.isSafe(t)) everBad.insert(t);
        }
        deals.insert(safe);
    }
    EXPECT_EQ(everBad.size(), 12u);
    // Four bad teeth among twelve can fall in 495 ways, so 200 even deals should give about 165
    // different ones; 150 leaves room for chance.
    EXPECT_GT(deals.size(), 150u);
}

TEST(TeethRules, APressedToothCountsOnceAndABadOneBites) {
    eng::Random random(3);
    TeethRules rules;
    rules.Deal(12, random);
    int safe = -1, bad = -1;
    // The conditional picks which variable to assign, so the loop ends with the last safe and the
    // last bad tooth.
    for (int t = 0; t < 12; ++t)
        (rules.isSafe(t) ? safe : bad) = t;
    EXPECT_EQ(rules.HideTeeth(safe), ToothPress::Safe);
    EXPECT_EQ(rules.HideTeeth(safe), ToothPress::AlreadyUsed);
    // Indices just outside 0 to 11 get the same answer as a used tooth and leave the counters
    // alone: 8 safe less one press is still 7 below.
    EXPECT_EQ(rules.HideTeeth(-1), ToothPress::AlreadyUsed);
    EXPECT_EQ(rules.HideTeeth(12), ToothPress::AlreadyUsed);
    EXPECT_EQ(rules.correctCount(), 7);
    EXPECT_EQ(rules.HideTeeth(bad), ToothPress::Bite);
    EXPECT_EQ(rules.wrongCount(), 3);
    EXPECT_TRUE(rules.isUsed(safe));
    EXPECT_EQ(rules.availableTeeth().size(), 10u);
}

// The computer goes for a safe tooth four times in five while one is left.
TEST(TeethRules, TheComputerMostlyPicksASafeToothWhileOneIsLeft) {
    int safePicks = 0;
    constexpr int kGames = 2000;
    for (uint64_t seed = 1; seed <= kGames; ++seed) {
        eng::Random random(seed);
        TeethRules rules;
        rules.Deal(12, random);
        const int t = rules.GetRandomTeeth(random);
        ASSERT_GE(t, 0);
        safePicks += rules.isSafe(t) ? 1 : 0;
        // Taken: no one chooses it again, but it is not pressed yet.
        EXPECT_FALSE(rules.isUsed(t));
        for (int t2 : rules.availableTeeth())
            EXPECT_NE(t2, t);
    }
    // Over 2,000 games the share strays by about 0.009, so 0.03 is a little over three times that.
    // An even pick among the twelve teeth would give 0.67 and fail.
    EXPECT_NEAR(safePicks / double(kGames), 0.8, 0.03);
}

TEST(TeethRules, WithOnlyBadTeethLeftTheComputerPressesABadOne) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        eng::Random random(seed);
        TeethRules rules;
        rules.Deal(12, random);
        for (int t = 0; t < 12; ++t)
            if (rules.isSafe(t)) rules.HideTeeth(t);
        ASSERT_EQ(rules.correctCount(), 0);
        // The teeth are taken but never pressed, so four calls use up the four bad ones and the
        // fifth finds nothing.
        for (int left = 4; left > 0; --left) {
            const int t = rules.GetRandomTeeth(random);
            ASSERT_GE(t, 0);
            EXPECT_FALSE(rules.isSafe(t));
        }
        EXPECT_EQ(rules.GetRandomTeeth(random), -1); // every tooth taken
    }
}

TEST(TeethRules, WithOnlySafeTeethLeftTheComputerStillChoosesOne) {
    eng::Random random(9);
    // With no bad tooth dealt, a choice that goes for a bad one must fall back to a safe tooth and
    // not return -1.
    TeethRules rules({.badTeeth = 0});
    rules.Deal(3, random);
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(rules.GetRandomTeeth(random), 0);
    EXPECT_EQ(rules.GetRandomTeeth(random), -1);
}

} // namespace
