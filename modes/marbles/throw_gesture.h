#pragma once
// The player's flick, as numbers: the marble's positions while it is dragged on the plane
// facing the camera (a short history), whether it was still moving when let go, a wiggle
// detector (a "curve"), and what the release makes of it: a throw vector, or the marble put
// back. Times are seconds of game time; positions metres (x across, y up the screen, z away).
#include <vector>

#include "engine/core/math.h"

namespace ShootingMarble {

class ThrowGesture {
  public:
    static constexpr size_t kHistory = 5;         // samples kept
    static constexpr float kSampleStep = 0.01f;   // m the marble moves before a new sample
    static constexpr float kMinFlick = 0.02f;     // m over the last stretch, or it is put back
    static constexpr float kCurveStep = 0.12f;    // counter gain per frame of movement
    static constexpr float kCurveReady = 2;       // both counters at this: a curve
    static constexpr float kCurveDrop = 0.1f;     // forward part lost to a curve ...
    static constexpr float kCurveFloor = 2.3f;    // ... which still throws at least this far
    static constexpr float kSettleSeconds = 0.5f; // still this long: the curve is forgotten

    eng::Vec3 minThrow{-1.2f, 0.5f, 1.2f}; // per-axis clamp of the throw vector
    eng::Vec3 maxThrow{1.2f, 2.0f, 5.0f};

    struct Release {
        bool putBack = true;      // the marble returns to its shot position; no turn spent
        eng::Vec3 throwVector{0}; // before the force multiplier
    };

    // The marble is picked up at that position.
    void Grab(const eng::Vec3& marble, double now);
    // The marble was dragged there this frame.
    void Drag(const eng::Vec3& marble, double now);
    // The frame's sampling tick (the pointer held): the last two positions seen, to tell
    // whether it stopped.
    void Tick(const eng::Vec3& marble, double now);
    // Let go with the marble there.
    Release LetGo(const eng::Vec3& marble, double now);
    void Reset();

    bool holding() const { return holding_; }
    bool curveReady() const { return curveReady_; }
    float totalX() const { return totalX_; }
    float totalY() const { return totalY_; }
    size_t samples() const { return positions_.size(); }

  private:
    void curveStep(const eng::Vec3& marble, double now);
    void resetCurve();

    bool holding_ = false;
    std::vector<eng::Vec3> positions_;
    std::vector<double> times_;
    eng::Vec3 lastPos_{0}, startPos_{0};
    eng::Vec3 lastFrame_{0}; // the marble in the previous tick (curve detector)
    bool movedLastFrame_ = false;
    bool curveReady_ = false;
    float totalX_ = 0, totalY_ = 0;
    double settleUntil_ = -1; // the curve resets at this time unless it moves again
};

} // namespace ShootingMarble
