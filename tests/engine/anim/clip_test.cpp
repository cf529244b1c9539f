/*
 * Covers sampling of clips built in code and of what parseClip keeps, drops and refuses. Clips
 * built in code go through finalizeClip before the first sample; after that a test passes a track,
 * a time and an output value to the sampling calls. Results are compared by the angle between
 * rotations, so tolerances are in degrees.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip.h"

using namespace eng;

namespace {

// The absolute dot product makes q and -q count as the same rotation. The cap at 1 stops rounding
// from giving acos a value outside its range, which would return NaN.
float angleBetween(const Quat& a, const Quat& b) {
    return glm::degrees(2.0f *
                        std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// Both keys lie in the first half of a one-second clip, so the second half shows what follows the
// last key.
Clip twoKeyClip(Interpolation mode, bool loop) {
    Clip c{.name = "T", .length = 1.0f, .loop = loop, .interpolation = mode};
    c.tracks.push_back(
        {"Bone", {{0.0f, {0, 0, 0}, {}}, {0.5f, {0, 90, 0}, {}}}, {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}}});
    EXPECT_TRUE(finalizeClip(c));
    return c;
}

} // namespace

TEST(Clip, SamplesKeysExactlyAndSlerpsBetweenThem) {
    const Clip c = twoKeyClip(Interpolation::Linear, false);
    Quat q;
    ASSERT_TRUE(c.sampleRotation(c.tracks[0], 0.0f, q));
    EXPECT_NEAR(angleBetween(q, Quat(1, 0, 0, 0)), 0, 1e-3);
    c.sampleRotation(c.tracks[0], 0.5f, q);
    EXPECT_NEAR(angleBetween(q, eulerDegrees({0, 90, 0})), 0, 1e-3);
    c.sampleRotation(c.tracks[0], 0.25f, q); // halfway in time = halfway in angle
    EXPECT_NEAR(angleBetween(q, eulerDegrees({0, 45, 0})), 0, 1e-2);
    Vec3 p;
    // 0.125 s is a quarter of the way between the keys at 0 and 0.5 s, so y is 0.25.
    c.samplePosition(c.tracks[0], 0.125f, p);
    EXPECT_NEAR(p.y, 0.25f, 1e-5);
}

TEST(Clip, ClampedClipHoldsItsEndsAndLoopingClipWrapsToTheFirstKey) {
    const Clip clamped = twoKeyClip(Interpolation::Linear, false);
    const Clip looping = twoKeyClip(Interpolation::Linear, true);
    Quat q;
    // 0.9 s is past the last key but inside the clip, 7 s is past its length; both must hold 90
    // degrees.
    clamped.sampleRotation(clamped.tracks[0], clamped.localTime(0.9), q);
    EXPECT_NEAR(angleBetween(q, eulerDegrees({0, 90, 0})), 0, 1e-3);
    clamped.sampleRotation(clamped.tracks[0], clamped.localTime(7.0), q);
    EXPECT_NEAR(angleBetween(q, eulerDegrees({0, 90, 0})), 0, 1e-3);
    // Looping: from 0.5 back to the first key over the remaining half second.
    looping.sampleRotation(looping.tracks[0], looping.localTime(0.75), q);
    EXPECT_NEAR(angleBetween(q, eulerDegrees({0, 45, 0})), 0, 1e-2);
    // 2.25 s wraps to 0.25 s, halfway up to 90 degrees, while 0.75 s above was halfway back down.
    looping.sampleRotation(looping.tracks[0], looping.localTime(2.25), q);
    EXPECT_NEAR(angleBetween(q, eulerDegrees({0, 45, 0})), 0, 1e-2);
}

TEST(Clip, SmoothInterpolationPassesThroughKeysAndCanTurnPastHalfATurn) {
    Clip c{.name = "Spin", .length = 1.0f, .loop = false, .interpolation = Interpolation::Smooth};
    // As an orientation 270 degrees equals -90, so a shortest-arc blend of the two quaternions
    // would turn the other way.
    c.tracks.push_back({"Head", {{0.0f, {0, 0, 0}, {}}, {1.0f, {0, 270, 0}, {}}}, {}});
    ASSERT_TRUE(finalizeClip(c));
    Quat q;
    c.sampleRotation(c.tracks[0], 0.5f, q); // halfway along the authored path: 135, not -45
    EXPECT_NEAR(angleBetween(q, eulerDegrees({0, 135, 0})), 0, 1e-2);
    c.sampleRotation(c.tracks[0], 1.0f, q);
    EXPECT_NEAR(angleBetween(q, eulerDegrees({0, 270, 0})), 0, 1e-2);
}

TEST(Clip, ParsesTablesAndRejectsBrokenOnes) {
    std::string err;
    std::vector<std::string> warnings;
    auto clip = parseClip(Json::parse(R"({"name": "X", "length": 0.5, "loop": true,
        "rotations": {"Hips": [[0, 10, 0, 0], [0.25, -10, 0, 0], [0.5, 10, 0, 0], [1, 2]]},
        "events": [[0.1, "Step"], ["bad"]]})"),
                          &err, &warnings);
    ASSERT_TRUE(clip) << err;
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].rotations.size(), 2u); // the closing loop key and the bad row go
    EXPECT_EQ(clip->events.size(), 1u);
    // The count matches the two malformed rows, [1, 2] and ["bad"].
    EXPECT_EQ(warnings.size(), 2u);

    // In order: not an object, no name, no length, zero length, negative length.
    const char* broken[] = {R"([])", R"({"length": 1})", R"({"name": "A"})", R"({"name": "A", "length": 0})",
                            R"({"name": "A", "length": -2})"};
    for (const char* text : broken)
        EXPECT_FALSE(parseClip(Json::parse(text), &err)) << text;
}
