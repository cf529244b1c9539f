#pragma once
// Frame time. The engine fills this once per frame; game code reads it.
#include <cstdint>

namespace eng {

struct Time {
    float deltaTime = 0;         // scaled seconds of this frame (0 while timeScale is 0 or held)
    float unscaledDeltaTime = 0; // real seconds of this frame, clamped to maximumDeltaTime
    float timeScale = 1;         // 0 freezes scaled waits, scaled tweens and physics
    double time = 0;             // scaled seconds since start
    double unscaledTime = 0;     // real seconds since start (the run's clock)
    double fixedTime = 0;        // scaled seconds simulated by physics steps
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8; // a slow frame never spirals: extra steps are dropped
    int targetFrameRate = 60;
    int64_t frameCount = 0;
    int heldFrames = 0; // frames left in which scaled time stands still (Engine::holdScaledTime)
    bool inFixedStep = false;

    double realtimeSinceStartup() const { return unscaledTime; }
};

} // namespace eng
