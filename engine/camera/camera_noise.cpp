#include "engine/camera/camera_noise.h"

#include <cmath>

namespace eng {

namespace {

// A well-mixed 32-bit hash of the seed, channel and lattice point.
uint32_t hash(uint32_t seed, uint32_t channel, int64_t cell) {
    uint64_t h = (uint64_t(seed) << 32) ^ (uint64_t(channel) * 0x9e3779b97f4a7c15ull) ^ uint64_t(cell);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return uint32_t(h);
}

// Gradient in [-1, 1] at a lattice point.
float gradient(uint32_t seed, uint32_t channel, int64_t cell) {
    return float(hash(seed, channel, cell)) / 2147483647.5f - 1.0f;
}

float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float channelAt(uint32_t seed, int channel, double t, float frequency, float amplitude) {
    if (amplitude == 0) return 0;
    return amplitude * CameraNoise::sample(seed, channel, t * frequency);
}

} // namespace

float CameraNoise::sample(uint32_t seed, int channel, double t) {
    // Each channel starts at its own point of the line, so the six never pass through
    // their zero lattice points together.
    const double start = double(hash(seed, uint32_t(channel), -1) % 4096u) + 0.37 * channel;
    const double x = t + start;
    const double cell = std::floor(x);
    const auto i = int64_t(cell);
    const auto f = float(x - cell);
    const float a = gradient(seed, uint32_t(channel), i) * f;
    const float b = gradient(seed, uint32_t(channel), i + 1) * (f - 1);
    // A one-dimensional gradient noise stays within [-0.5, 0.5]; doubled to [-1, 1].
    return 2 * lerp(a, b, fade(f));
}

void CameraNoise::advance(float dt) {
    if (dt > 0) clock_ += double(dt) * double(frequencyGain);
}

NoiseOffset CameraNoise::offset() const {
    NoiseOffset o;
    if (amplitudeGain == 0) return o;
    for (int axis = 0; axis < 3; ++axis) {
        o.position[axis] =
            amplitudeGain * channelAt(seed, axis, clock_, positionFrequency[axis], positionAmplitude[axis]);
        o.euler[axis] = amplitudeGain *
                        channelAt(seed, 3 + axis, clock_, rotationFrequency[axis], rotationAmplitude[axis]);
    }
    return o;
}

} // namespace eng
