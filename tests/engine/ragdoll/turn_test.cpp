// The rotation vector the muscles spin by: the short way round, and no direction made up
// for a body already at its target.
#include <gtest/gtest.h>

#include "engine/ragdoll/turn.h"

namespace {

using eng::Quat;
using eng::Vec3;

struct TurnCase {
    const char* name;
    Quat from, to;
    Vec3 expected;
};

class Turn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turn, GivesTheAxisTimesTheAngleTheShortWay) {
    const TurnCase& c = GetParam();
    const Vec3 v = eng::turnBetween(c.from, c.to);
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
}

constexpr float kHalfPi = 1.5707964f;
// Times itself inverted, its w rounds to 0.99999994 while x, y and z come out exactly 0.
const Quat kRounding{0.982936263f, 0.0480463989f, 0.132865995f, 0.117790051f};
const Quat kQuarterY = glm::angleAxis(kHalfPi, Vec3(0, 1, 0));

INSTANTIATE_TEST_SUITE_P(
    Cases, Turn,
    ::testing::Values(TurnCase{"AlreadyThere", kRounding, kRounding, {0, 0, 0}},
                      TurnCase{"AQuarterAboutY", Quat(1, 0, 0, 0), kQuarterY, {0, kHalfPi, 0}},
                      TurnCase{"BackAQuarter", kQuarterY, Quat(1, 0, 0, 0), {0, -kHalfPi, 0}},
                      // the same orientation written with the opposite sign: no turn at all
                      TurnCase{"NegatedTarget", kQuarterY, -kQuarterY, {0, 0, 0}},
                      // three quarters one way is a quarter the other
                      TurnCase{"TheShortWay",
                               Quat(1, 0, 0, 0),
                               glm::angleAxis(3 * kHalfPi, Vec3(0, 1, 0)),
                               {0, -kHalfPi, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
