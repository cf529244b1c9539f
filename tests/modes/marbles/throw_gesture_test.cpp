// The flick as numbers: what a drag's last stretch throws, what puts the marble back, the
// per-axis clamps and the curve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modes/marbles/throw_gesture.h"

using eng::Vec3;
using ShootingMarble::ThrowGesture;

namespace {

constexpr double kFrame = 1.0 / 60;

// A drag played at 60 frames a second: grabbed at the first point, dragged through the
// rest one frame each, let go a frame after the last.
ThrowGesture::Release play(ThrowGesture& g, const std::vector<Vec3>& path) {
    double t = 0;
    g.Grab(path.front(), t);
    g.Tick(path.front(), t);
    for (size_t i = 1; i < path.size(); ++i) {
        t += kFrame;
        g.Drag(path[i], t);
        g.Tick(path[i], t);
    }
    return g.LetGo(path.back(), t + kFrame);
}

// Straight from the origin by step each frame for n frames.
std::vector<Vec3> straight(const Vec3& step, int n, const Vec3& from = {0, 0, 2}) {
    std::vector<Vec3> p{from};
    for (int i = 0; i < n; ++i)
        p.push_back(p.back() + step);
    return p;
}

struct PutBackCase {
    const char* what;
    std::vector<Vec3> path;
};

class ThrowPutsBack : public ::testing::TestWithParam<PutBackCase> {};

TEST_P(ThrowPutsBack, TheMarbleGoesBackAndNothingIsThrown) {
    ThrowGesture g;
    const ThrowGesture::Release r = play(g, GetParam().path);
    EXPECT_TRUE(r.putBack) << GetParam().what;
    EXPECT_EQ(r.throwVector, Vec3(0));
}

std::vector<Vec3> upThenStill() {
    std::vector<Vec3> p = straight({0, 0.05f, 0}, 6);
    p.push_back(p.back()); // held still for the last frame
    p.push_back(p.back());
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThrowPutsBack,
    ::testing::Values(PutBackCase{"held without moving", straight({0, 0, 0}, 5)},
                      PutBackCase{"dragged up, then held still before letting go", upThenStill()},
                      PutBackCase{"flicked down the screen", straight({0.01f, -0.06f, 0}, 6)},
                      PutBackCase{"flicked sideways, not up", straight({0.08f, 0, 0}, 6)},
                      PutBackCase{"up, but under 0.02 m over the last stretch",
                                  straight({0, 0.015f, 0}, 1)}));

TEST(Throw, TheLastStretchGivesHalfItsSpeedAcrossAndUpAndItsWholeSpeedForward) {
    ThrowGesture g;
    g.minThrow = Vec3(-10);
    g.maxThrow = Vec3(10);
    // Slow for a while, then one fast frame: only the stretch since the second newest sample counts.
    std::vector<Vec3> path = straight({0, 0.011f, 0}, 8);
    path.push_back(path.back() + Vec3(0.03f, 0.06f, 0));
    const ThrowGesture::Release r = play(g, path);
    ASSERT_FALSE(r.putBack);
    // The reference is the sample one frame before the last; the release comes a frame after it.
    const Vec3 d{0.03f, 0.06f, 0};
    const float dt = float(2 * kFrame);
    EXPECT_NEAR(r.throwVector.x, d.x / dt * 0.5f, 1e-3);
    EXPECT_NEAR(r.throwVector.y, d.y / dt * 0.5f, 1e-3);
    EXPECT_NEAR(r.throwVector.z, glm::length(d) / dt, 1e-3);
    EXPECT_EQ(g.samples(), ThrowGesture::kHistory);
}

struct ClampCase {
    const char* what;
    Vec3 step; // per frame
    Vec3 expected;
};

class ThrowClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ThrowClamp, EachAxisIsHeldBetweenMinAndMax) {
    ThrowGesture g;
    g.minThrow = {-1.2f, 0.5f, 1.2f};
    g.maxThrow = {1.2f, 2.0f, 5.0f};
    const ThrowGesture::Release r = play(g, straight(GetParam().step, 6));
    ASSERT_FALSE(r.putBack) << GetParam().what;
    EXPECT_NEAR(r.throwVector.x, GetParam().expected.x, 1e-4) << GetParam().what;
    EXPECT_NEAR(r.throwVector.y, GetParam().expected.y, 1e-4) << GetParam().what;
    EXPECT_NEAR(r.throwVector.z, GetParam().expected.z, 1e-4) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThrowClamp,
    ::testing::Values(ClampCase{"fast up and right", {0.3f, 0.4f, 0}, {1.2f, 2.0f, 5.0f}},
                      ClampCase{"fast up and left", {-0.3f, 0.4f, 0}, {-1.2f, 2.0f, 5.0f}},
                      // 0.021 m a frame: 0.63 m/s, under every minimum
                      ClampCase{"slow up", {0, 0.021f, 0}, {0, 0.5f, 1.2f}}));

// Wiggles across and up and down, frame by frame, then drifts slowly up.
std::vector<Vec3> wiggleThenSlowUp() {
    std::vector<Vec3> p{{0, 0, 2}};
    for (int i = 0; i < 40; ++i)
        p.push_back(p.back() + (i % 2 ? Vec3(0.03f, 0.012f, 0) : Vec3(0.012f, 0.03f, 0)));
    for (int i = 0; i < 3; ++i)
        p.push_back(p.back() + Vec3(0, 0.021f, 0));
    return p;
}

TEST(ThrowCurve, AWiggledDragIsACurveAndThrowsAtLeastTheFloorForward) {
    ThrowGesture g;
    const ThrowGesture::Release r = play(g, wiggleThenSlowUp());
    EXPECT_TRUE(g.curveReady());
    ASSERT_FALSE(r.putBack);
    EXPECT_NEAR(r.throwVector.z, ThrowGesture::kCurveFloor, 1e-4) << "a slow curve is raised to the floor";

    // A fast curve loses a little of its forward part instead.
    ThrowGesture fast;
    fast.maxThrow = Vec3(10);
    std::vector<Vec3> path = wiggleThenSlowUp();
    path.push_back(path.back() + Vec3(0, 0.1f, 0));
    const ThrowGesture::Release f = play(fast, path);
    ASSERT_TRUE(fast.curveReady());
    ASSERT_FALSE(f.putBack);
    const float plain = 0.1f / float(2 * kFrame);
    EXPECT_NEAR(f.throwVector.z, plain - ThrowGesture::kCurveDrop, 1e-3);
}

TEST(ThrowCurve, AStraightDragIsNoCurveAndAPauseForgetsOne) {
    ThrowGesture straightUp;
    play(straightUp, straight({0, 0.05f, 0}, 40));
    EXPECT_FALSE(straightUp.curveReady()) << "up and down alone";
    EXPECT_GT(straightUp.totalY(), 0);
    EXPECT_EQ(straightUp.totalX(), 0);

    ThrowGesture g;
    double t = 0;
    const std::vector<Vec3> path = wiggleThenSlowUp();
    g.Grab(path.front(), t);
    for (size_t i = 1; i < path.size(); ++i) {
        t += kFrame;
        g.Drag(path[i], t);
        g.Tick(path[i], t);
    }
    ASSERT_TRUE(g.curveReady());
    // Held still a little under the settling time: still a curve; past it: forgotten.
    const int settle = int(std::ceil(ThrowGesture::kSettleSeconds / kFrame));
    for (int i = 0; i < settle - 2; ++i)
        t += kFrame, g.Tick(path.back(), t);
    EXPECT_TRUE(g.curveReady());
    for (int i = 0; i < 4; ++i)
        t += kFrame, g.Tick(path.back(), t);
    EXPECT_FALSE(g.curveReady());
    EXPECT_EQ(g.totalX(), 0);
    EXPECT_EQ(g.totalY(), 0);
}

} // namespace
