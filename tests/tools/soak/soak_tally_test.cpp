#include "tools/soak/soak_tally.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

struct MemoryCase {
    const char* name;
    std::vector<int> mib; // resident memory after each level
    bool fails;
};

class SoakMemory : public ::testing::TestWithParam<MemoryCase> {};

// Warm-up 2, allowance the larger of 10 MiB and 25 %.
TEST_P(SoakMemory, FailsOnlyWhenMemoryKeepsGrowingAfterWarmUp) {
    soak::Tally tally({"Tug of War"});
    tally.level("Tug of War", soak::Result::Win, 30, 0);
    for (int m : GetParam().mib)
        tally.memory(static_cast<uint64_t>(m) * kMiB);
    const auto fails = tally.verdict(2, 10, 0.25);
    EXPECT_EQ(!fails.empty(), GetParam().fails) << (fails.empty() ? "" : fails.front());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoakMemory,
    ::testing::Values(
        MemoryCase{"WarmUpClimbThenFlat", {10, 90, 100, 101, 100, 102, 101, 101, 100, 101}, false},
        MemoryCase{"SteadyClimb", {10, 90, 100, 105, 110, 115, 120, 125, 130, 135}, true},
        MemoryCase{"ClimbWithinAllowance", {10, 90, 92, 94, 96, 98, 100, 102, 104, 106}, false},
        MemoryCase{"GrewThenLevelledOff", {10, 90, 100, 130, 160, 170, 170, 170, 170, 170}, false},
        MemoryCase{"TooFewLevelsToJudge", {10, 90, 100, 400}, false}),
    [](const auto& param) { return param.param.name; });

TEST(SoakVerdict, ErrorsFaultsAndUnplayedModesFail) {
    soak::Tally clean({"Tug of War", "Slap Paper"});
    clean.level("Tug of War", soak::Result::Loss, 10, 1);
    clean.level("Slap Paper", soak::Result::Home, 5, 0);
    EXPECT_TRUE(clean.verdict(0, 10, 0.25).empty());

    soak::Tally unplayed({"Tug of War", "Slap Paper"});
    unplayed.level("Tug of War", soak::Result::Win, 10, 0);
    unplayed.level("Tug of War", soak::Result::Loss, 10, 0);
    EXPECT_EQ(unplayed.verdict(0, 10, 0.25).size(), 1u);

    soak::Tally errors({"Tug of War"});
    errors.level("Tug of War", soak::Result::Win, 10, 0);
    errors.errorLine("level 1 (Tug of War): the rope snapped");
    errors.fault("Tug of War did not end in 900 s of play");
    EXPECT_EQ(errors.verdict(0, 10, 0.25).size(), 2u);
}

} // namespace
