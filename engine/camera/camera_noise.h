#pragma once
// Smooth, seeded noise that shakes a virtual camera (handheld sway, hit shakes). It sits
// beside a VirtualCamera on the same object. Each of the six channels (three position
// axes, three rotation axes, all in the camera's own frame) is one-dimensional gradient
// noise in [-1, 1] scaled by its amplitude and by amplitudeGain; frequencyGain speeds up
// every channel at once. Both gains may change every frame without a jump: the noise
// clock integrates frequencyGain, so only the speed changes, never the phase.
#include <cstdint>

#include "engine/core/object.h"

namespace eng {

struct NoiseOffset {
    Vec3 position{0, 0, 0}; // m, along the camera's right, up and forward
    Vec3 euler{0, 0, 0};    // degrees: pitch (x), yaw (y), roll (z)
};

class CameraNoise : public ComponentOf<CameraNoise> {
  public:
    uint32_t seed = 1;                        // the same seed gives the same shake
    Vec3 positionAmplitude{0.1f, 0.1f, 0.1f}; // m at amplitudeGain 1
    Vec3 rotationAmplitude{1.0f, 1.0f, 0.5f}; // degrees at amplitudeGain 1
    Vec3 positionFrequency{1.0f, 1.0f, 1.0f}; // cycles per second at frequencyGain 1
    Vec3 rotationFrequency{1.0f, 1.0f, 1.0f}; // cycles per second at frequencyGain 1
    float amplitudeGain = 1;                  // 0 holds the camera perfectly still
    float frequencyGain = 1;

    // Moves the noise clock on by dt seconds at the current frequencyGain.
    void advance(float dt);
    // The offset at the current clock; all zero when amplitudeGain is 0.
    NoiseOffset offset() const;
    // Back to the start of the sequence.
    void restart() { clock_ = 0; }
    double clock() const { return clock_; }

    // One channel of the noise at time t (seconds at 1 cycle per second), in [-1, 1].
    static float sample(uint32_t seed, int channel, double t);

  private:
    double clock_ = 0; // s, scaled by frequencyGain
};

} // namespace eng
