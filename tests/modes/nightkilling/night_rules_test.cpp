// The night's pure rules: what a collision impulse does to a fighter, and the rhythm of
// light and dark phases.
#include <gtest/gtest.h>

#include "data/case_name.h"
#include "modes/nightkilling/blow.h"
#include "modes/nightkilling/light_cycle.h"

using namespace NightKilling;

namespace {

// One contact and the verdict expected for it. Felt and damage are separate because a contact can
// be felt and still cost no health.
struct BlowCase {
    const char* name;
    BlowContact contact;
    bool felt;
    float damage;
};

class Blows : public testing::TestWithParam<BlowCase> {};

TEST_P(Blows, ImpulseTagAndHeldPropDecideTheDamage) {
    const BlowCase& c = GetParam();
    // The verdict depends on the contact alone, with no fighter or world behind it, so each row
    // can be read and changed by itself.
    const BlowOutcome out = JudgeBlow(c.contact);
    EXPECT_EQ(out.felt, c.felt) << c.name;
    EXPECT_FLOAT_EQ(out.damage, c.damage) << c.name;
}

// Damage is half the impulse, up to 3: 4 gives 2, while 10 would give 5 and is cut to 3. The lower
// limit of 1 is inclusive and gives 0.5. In these rows it matters whether the other body moves
// only when the contact is on the held prop. Fields a row leaves out keep their defaults.
INSTANTIATE_TEST_SUITE_P(
    Night, Blows,
    testing::Values(
        BlowCase{"a weapon's impulse of 0.9 is nothing",
                 {.impulse = 0.9f, .otherMoves = true, .otherIsWeapon = true},
                 false,
                 0},
        BlowCase{"an impulse of exactly 1 is the weakest blow",
                 {.impulse = 1, .otherMoves = true, .otherIsWeapon = true},
                 true,
                 0.5f},
        BlowCase{"4 deals 2", {.impulse = 4, .otherMoves = true, .otherIsWeapon = true}, true, 2},
        BlowCase{
            "10 deals the cap of 3", {.impulse = 10, .otherMoves = true, .otherIsWeapon = true}, true, 3},
        BlowCase{"an untagged body is felt but hurts nothing", {.impulse = 8, .otherMoves = true}, true, 0},
        BlowCase{"a weapon swung into the held prop hurts",
                 {.impulse = 4, .onHeldProp = true, .otherMoves = true, .otherIsWeapon = true},
                 true,
                 2},
        BlowCase{"a kinematic (or static) weapon knocking the held prop does not",
                 {.impulse = 4, .onHeldProp = true, .otherMoves = false, .otherIsWeapon = true},
                 true,
                 0},
        BlowCase{
            "a still weapon on the body itself still hurts", {.impulse = 4, .otherIsWeapon = true}, true, 2}),
    CaseName());

TEST(LightCycle, WithEqualBoundsEveryDarkPhaseLastsExactlyThatAndLightPhasesStayInTheirRange) {
    // Equal dark bounds take chance out of the dark phases, so their ticks can be counted exactly;
    // light phases stay random within 2 to 4 s.
    LightCycle cycle({.minLightTime = 2, .maxLightTime = 4, .minDarkTime = 5, .maxDarkTime = 5});
    eng::Random rng(11);
    // A quarter is exact in binary, so twenty steps add up to 5 without rounding error and the
    // count of 20 below can be strict.
    constexpr float dt = 0.25f;
    cycle.TurnOff(rng); // the night begins dark
    for (int phase = 0; phase < 12; ++phase) {
        const bool light = cycle.light();
        // Read before the first tick, while it is still the full length of the phase.
        const float length = cycle.timeLeft();
        // Starts at one because the tick that ends the phase leaves the loop without being counted
        // in its body.
        int ticks = 1;
        while (!cycle.Tick(dt))
            ++ticks;
        if (light) {
            EXPECT_GE(length, 2) << "phase " << phase;
            EXPECT_LE(length, 4) << "phase " << phase;
            // A random length seldom falls on a tick, so the phase ends on the first tick at or
            // after it: 3.1 s would end at the 13th tick, 3.25 s.
            EXPECT_NEAR(ticks * dt, length, dt) << "phase " << phase;
        } else {
            EXPECT_FLOAT_EQ(length, 5) << "phase " << phase;
            EXPECT_EQ(ticks, 20) << "phase " << phase; // 5 s of 0.25 s ticks
        }
        // The switch to the other phase is requested here, once the tick has reported the end, and
        // takes the generator for the next length.
        light ? cycle.TurnOff(rng) : cycle.TurnOn(rng);
        EXPECT_NE(cycle.light(), light) << "phases alternate";
    }
}

} // namespace
