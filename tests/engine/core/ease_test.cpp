#include <gtest/gtest.h>

#include "engine/core/ease.h"

using namespace eng;

namespace {
struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;
};

// Expected middles worked out by hand from the standard curves (back: s = 1.70158).
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},         {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},      {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},     {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f}, {Ease::InExpo, "InExpo", 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.96875f},   {Ease::InOutExpo, "InOutExpo", 0.5f},
    {Ease::InBack, "InBack", -0.0876975f},  {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},   {Ease::InSine, "InSine", 0.2928932f},
    {Ease::OutSine, "OutSine", 0.7071068f}, {Ease::InOutSine, "InOutSine", 0.5f},
};
} // namespace

TEST(Ease, EndsAndMiddle) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ease(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ease(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(ease(c.ease, 1.0f), 1.0f, 1e-6f);
    }
}

// The in-out curves mirror about the middle; the plain ones are also the in curve at
// double speed on the first half (the back curve uses a larger overshoot instead).
TEST(Ease, InOutCurvesAreSymmetric) {
    struct Pair {
        Ease inOut, in;
    };
    const Pair pairs[] = {{Ease::InOutQuad, Ease::InQuad},
                          {Ease::InOutCubic, Ease::InCubic},
                          {Ease::InOutExpo, Ease::InExpo},
                          {Ease::InOutSine, Ease::InSine},
                          {Ease::InOutBack, Ease::InBack}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(static_cast<int>(p.inOut));
        for (float t : {0.1f, 0.25f, 0.4f}) {
            EXPECT_NEAR(ease(p.inOut, t) + ease(p.inOut, 1 - t), 1.0f, 1e-5f);
            if (p.inOut != Ease::InOutBack) {
                EXPECT_NEAR(ease(p.inOut, t), ease(p.in, 2 * t) / 2, 1e-5f);
            }
        }
    }
}
