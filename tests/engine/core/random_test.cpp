#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.h"

using namespace eng;

namespace {
// Pearson's statistic of observed counts against an equal spread.
double chiSquare(const std::vector<int>& counts) {
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    const double expected = total / static_cast<double>(counts.size());
    double x2 = 0;
    for (int c : counts)
        x2 += (c - expected) * (c - expected) / expected;
    return x2;
}
} // namespace

// The reference implementation's demo prints these for seed 42 on stream 54: matching them
// means every platform draws the same numbers.
TEST(Random, MatchesThePublishedSequence) {
    Random r(42);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t e : expected)
        EXPECT_EQ(r.next(), e);
}

TEST(Random, SameSeedSameSequenceAndReseedRestarts) {
    Random a(123), b(123), c(124);
    std::vector<int> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int v = a.range(0, 1000);
        first.push_back(v);
        EXPECT_EQ(v, b.range(0, 1000));
        differs = differs || v != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
    a.seed(123);
    for (int v : first)
        EXPECT_EQ(a.range(0, 1000), v);
}

TEST(Random, IntegerRangeHitsBottomNeverTop) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 10}, {-3, 2}, {0, 2}, {7, 8}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    Random r(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        int lo = INT_MAX, hi = INT_MIN;
        for (int i = 0; i < 5000; ++i) {
            const int v = r.range(c.min, c.max);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(lo, c.min);
        EXPECT_EQ(hi, c.max - 1);
    }
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_NE(v, INT_MAX);
    }
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
}

TEST(Random, FloatRangeReachesBothEndsExactly) {
    EXPECT_EQ(Random::unitFromRaw(0), 0.0);
    EXPECT_EQ(Random::unitFromRaw(UINT32_MAX), 1.0);
    EXPECT_LT(Random::unitFromRaw(UINT32_MAX - 1), 1.0);
    const std::pair<float, float> ranges[] = {{0.1f, 0.7f}, {0.5f, 1.0f},  {-3.3f, 1e-7f},  {1e-30f, 1e30f},
                                              {0.7f, 0.1f}, {-1.0f, 1.0f}, {100.1f, 100.3f}};
    for (const auto& [a, b] : ranges) {
        SCOPED_TRACE(std::to_string(a) + ".." + std::to_string(b));
        EXPECT_EQ(Random::mapUnit(0.0, a, b), a);
        EXPECT_EQ(Random::mapUnit(1.0, a, b), b);
        for (uint32_t raw : {1u, 12345u, 0x7fffffffu, 0x80000000u, UINT32_MAX - 1}) {
            const float v = Random::mapUnit(Random::unitFromRaw(raw), a, b);
            EXPECT_GE(v, std::min(a, b));
            EXPECT_LE(v, std::max(a, b));
        }
    }
    Random r(5);
    EXPECT_EQ(r.range(1.0f, 1.0f), 1.0f);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, DrawsAreRoughlyUniform) {
    Random r(2024);
    std::vector<int> ints(10, 0), floats(10, 0);
    for (int i = 0; i < 100000; ++i) {
        ++ints[static_cast<size_t>(r.range(0, 10))];
        ++floats[std::min<size_t>(9, static_cast<size_t>(r.value() * 10))];
    }
    // 9 degrees of freedom: 40 is far out in the tail (p < 1e-5), a bias of a few percent is not.
    EXPECT_LT(chiSquare(ints), 40.0);
    EXPECT_LT(chiSquare(floats), 40.0);
}

TEST(Random, PointsInAndOnTheUnitShapes) {
    Random r(9);
    Vec3 sum(0);
    int beyondHalf = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vec2 c = r.insideUnitCircle();
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
        const Vec3 s = r.insideUnitSphere();
        ASSERT_LE(glm::length(s), 1.0f + 1e-6f);
        beyondHalf += glm::length(s) > 0.5f;
        const Vec3 on = r.onUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        sum += on;
    }
    // Uniform in the ball: 7/8 of points lie beyond half the radius.
    EXPECT_NEAR(beyondHalf / 4000.0, 0.875, 0.03);
    EXPECT_LT(glm::length(sum / 4000.0f), 0.05f);
}

TEST(Random, ShuffleIsAnEvenPermutation) {
    Random r(77);
    std::map<std::array<int, 3>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v = {0, 1, 2};
        r.shuffle(v);
        ++seen[{v[0], v[1], v[2]}];
    }
    ASSERT_EQ(seen.size(), 6u);
    std::vector<int> counts;
    for (const auto& [perm, n] : seen)
        counts.push_back(n);
    EXPECT_LT(chiSquare(counts), 25.0);

    std::vector<int> a(50), b(50);
    std::iota(a.begin(), a.end(), 0);
    b = a;
    Random x(3), y(3);
    x.shuffle(a);
    y.shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}
