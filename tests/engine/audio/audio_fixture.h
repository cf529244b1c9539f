#pragma once
// A headless engine with an audio system on the null device, and helpers to make test
// clips and read what the mixer put out.
#include <cmath>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace audiotest {

using namespace eng;

inline constexpr int kRate = 48000;
inline constexpr double kFrame = 1.0 / 60.0; // 800 frames at 48 kHz

inline float rms(std::span<const float> s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Sample i is i / frames: each output sample tells where in the clip it came from.
inline ClipRef rampClip(float seconds, int rate = kRate) {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(i) / static_cast<float>(s.size());
    return AudioClip::mono("ramp", std::move(s), rate);
}

inline ClipRef constantClip(float seconds, float value, const char* name = "dc") {
    return AudioClip::mono(name, std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}

inline ClipRef sineClip(float seconds, float hz = 440) {
    return AudioClip::mono("sine", synth::tone({.startHz = hz, .seconds = seconds, .amplitude = 0.5f}));
}

struct AudioFixture : ::testing::Test {
    Engine engine;
    AudioSystem audio{engine, {.backend = AudioBackend::Null}};
    Scene* scene = nullptr;

    void SetUp() override {
        SceneRegistry::global().add("AudioTest", 41, [](Scene&) {});
        scene = engine.scenes().loadImmediate("AudioTest");
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(audio.nullDevice(), nullptr);
    }

    AudioSource* source(ClipRef clip, const char* name = "Source") {
        auto* s = scene->create(name)->add<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.tick(kFrame);
    }
    std::span<const float> out() { return audio.nullDevice()->lastOutput(); }
    float left(size_t frame) { return out()[frame * 2]; }
    float right(size_t frame) { return out()[frame * 2 + 1]; }
};

} // namespace audiotest
