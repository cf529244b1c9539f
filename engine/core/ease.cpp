/*
 * Computes each curve in closed form from the progress alone, with no state kept between calls.
 * The InOut curves other than the sine are built from two halves, which meet at 0.5 when t is 0.5.
 */
#include "engine/core/ease.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f; // the usual back overshoot (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;

float cube(float v) {
    return v * v * v;
}
} // namespace

float ease(Ease e, float t) {
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        // The second half mirrors the first: t = 0.25 gives 0.125, and t = 0.75 gives 1 - 0.5 *
        // 0.5 / 2 = 0.875.
        return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic:
        return cube(t);
    case Ease::OutCubic:
        return 1 - cube(1 - t);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * cube(t) : 1 - cube(2 - 2 * t) / 2;
    // The exponential curves never quite reach their ends; pin them.
    case Ease::InExpo:
        // Unpinned, t = 0 would give 2^-10, about 0.001; t = 1 gives exactly 1 without help.
        return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo:
        return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::InBack:
        return (kBack + 1) * cube(t) - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1;
        return 1 + (kBack + 1) * cube(u) + kBack * u * u;
    }
    case Ease::InOutBack: {
        const float u = 2 * t;
        if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        const float w = u - 2;
        return (w * w * ((kBackInOut + 1) * w + kBackInOut) + 2) / 2;
    }
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(kPi * t)) / 2;
    }
    // A value outside the enum ends up here and eases linearly.
    return t;
}

} // namespace eng
