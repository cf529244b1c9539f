#include "tools/soak/soak_tally.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

// Resident memory after each level: a warm-up climb over the first 20 levels, then a
// trend of kibALevel from base, with a little jitter, after `flatFrom` levels a plateau, and
// one spike where asked.
struct MemoryCase {
    const char* name;
    int levels;
    double kibALevel;
    int flatFrom; // the trend stops here (-1: never)
    int spikeAt;  // one level 200 MiB above the rest (-1: none)
    bool fails;
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << c.name;
}

class SoakMemory : public ::testing::TestWithParam<MemoryCase> {};

// Warm-up 20, allowed: 4 MiB and 4 KiB a level (the tool's defaults).
TEST_P(SoakMemory, FailsOnlyWhenMemoryKeepsGrowingAfterWarmUp) {
    const MemoryCase& c = GetParam();
    soak::Tally tally({"Tug of War"});
    tally.level("Tug of War", soak::Result::Win, 30, 0);
    double trend = 0;
    for (int level = 0; level < c.levels; ++level) {
        if (level >= 20 && (c.flatFrom < 0 || level < c.flatFrom)) trend += c.kibALevel * 1024;
        double bytes = level < 20 ? (40.0 + 3 * level) * kMiB : 100.0 * kMiB + trend;
        bytes += (level % 3 - 1) * 0.5 * kMiB;
        if (level == c.spikeAt) bytes += 200.0 * kMiB;
        tally.memory(static_cast<uint64_t>(bytes));
    }
    const auto fails = tally.verdict(20, 4, 4);
    EXPECT_EQ(!fails.empty(), c.fails) << (fails.empty() ? "" : fails.front());
    if (c.fails) {
        EXPECT_NE(fails.front().find("keeps growing"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoakMemory,
    ::testing::Values(MemoryCase{"FlatAfterWarmUp", 2000, 0, -1, -1, false},
                      // The climb a long soak once showed: 75 KiB a level, caught within 250 levels.
                      MemoryCase{"LeakOf75KiBALevel", 250, 75, -1, -1, true},
                      MemoryCase{"LeakOf8KiBALevelOverALongSoak", 2000, 8, -1, -1, true},
                      MemoryCase{"CreepUnderTheRate", 4000, 1, -1, -1, false},
                      MemoryCase{"FastButTooShortToAddUp", 60, 100, -1, -1, false},
                      MemoryCase{"CachesFillThenLevelOff", 400, 200, 80, -1, false},
                      MemoryCase{"OneSpikeInTheLastQuarter", 400, 0, -1, 390, false},
                      MemoryCase{"TooFewLevelsToJudge", 25, 2000, -1, -1, false}),
    [](const auto& param) { return param.param.name; });

TEST(SoakVerdict, ErrorsFaultsAndUnplayedModesFail) {
    soak::Tally clean({"Tug of War", "Slap Paper"});
    clean.level("Tug of War", soak::Result::Loss, 10, 1);
    clean.level("Slap Paper", soak::Result::Home, 5, 0);
    EXPECT_TRUE(clean.verdict(0, 4, 4).empty());

    soak::Tally unplayed({"Tug of War", "Slap Paper"});
    unplayed.level("Tug of War", soak::Result::Win, 10, 0);
    unplayed.level("Tug of War", soak::Result::Loss, 10, 0);
    EXPECT_EQ(unplayed.verdict(0, 4, 4).size(), 1u);

    soak::Tally errors({"Tug of War"});
    errors.level("Tug of War", soak::Result::Win, 10, 0);
    errors.errorLine("level 1 (Tug of War): the rope snapped");
    errors.fault("Tug of War did not end in 900 s of play");
    EXPECT_EQ(errors.verdict(0, 4, 4).size(), 2u);
}

} // namespace
