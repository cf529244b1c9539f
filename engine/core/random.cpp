#include "engine/core/random.h"

#include <cassert>
#include <cmath>

// The same draws must give the same floats on every device: no fused multiply-adds here
// (clang honours this; GCC does not contract in ISO mode anyway).
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace eng {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
// Stream 54: the reference implementation's demo stream, so its published outputs for
// seed 42 check ours.
constexpr uint64_t kStream = 54;
} // namespace

Random& Random::global() {
    static Random r;
    return r;
}

// PCG32 (XSH RR), seeded the way its reference does: state advanced around the seed.
void Random::seed(uint64_t seed) {
    inc_ = (kStream << 1u) | 1u;
    state_ = 0;
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Lemire's multiply-and-reject: no modulo bias, and the same draws everywhere.
uint32_t Random::below(uint32_t bound) {
    assert(bound > 0);
    uint64_t m = uint64_t{next()} * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = uint64_t{next()} * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + below(span));
}

double Random::unitFromRaw(uint32_t raw) {
    return static_cast<double>(raw) / 4294967295.0;
}

float Random::range(float min, float max) {
    return mapUnit(unitFromRaw(next()), min, max);
}

float Random::mapUnit(double t, float min, float max) {
    // Blend rather than min + (max - min) * t so t == 1 gives max exactly; clamped because
    // rounding to float could step just outside.
    const auto v = static_cast<float>(static_cast<double>(min) * (1.0 - t) + static_cast<double>(max) * t);
    const float lo = std::fmin(min, max);
    const float hi = std::fmax(min, max);
    return v < lo ? lo : (v > hi ? hi : v);
}

float Random::value() {
    return range(0.0f, 1.0f);
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        const Vec3 p = insideUnitSphere();
        const float len2 = glm::dot(p, p);
        // Too short a vector loses its direction to rounding.
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

} // namespace eng
