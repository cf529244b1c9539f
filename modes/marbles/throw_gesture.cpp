#include "modes/marbles/throw_gesture.h"

#include <algorithm>
#include <cmath>

namespace ShootingMarble {

void ThrowGesture::Reset() {
    holding_ = false;
    positions_.clear();
    times_.clear();
    resetCurve();
    movedLastFrame_ = false;
}

void ThrowGesture::resetCurve() {
    curveReady_ = false;
    totalX_ = totalY_ = 0;
    settleUntil_ = -1;
}

void ThrowGesture::Grab(const eng::Vec3& marble, double now) {
    Reset();
    holding_ = true;
    positions_.push_back(marble);
    times_.push_back(now);
    lastPos_ = startPos_ = lastFrame_ = marble;
}

void ThrowGesture::Drag(const eng::Vec3& marble, double now) {
    if (!holding_) return;
    if (glm::length(marble - positions_.back()) < kSampleStep) return;
    if (positions_.size() >= kHistory) {
        positions_.erase(positions_.begin());
        times_.erase(times_.begin());
    }
    positions_.push_back(marble);
    times_.push_back(now);
}

void ThrowGesture::Tick(const eng::Vec3& marble, double now) {
    if (!holding_) return;
    lastPos_ = startPos_;
    startPos_ = marble;
    curveStep(marble, now);
}

void ThrowGesture::curveStep(const eng::Vec3& marble, double now) {
    // Sideways against up-and-down movement, frame by frame: a drag that does enough of both
    // is a curve. It is forgotten once the marble has rested for a while.
    const float dx = std::fabs(marble.x - lastFrame_.x), dy = std::fabs(marble.y - lastFrame_.y);
    lastFrame_ = marble;
    const bool moved = dx > 0 || dy > 0;
    if (moved) {
        settleUntil_ = -1;
        if (movedLastFrame_) {
            if (dx > dy)
                totalX_ += kCurveStep;
            else if (dx != dy)
                totalY_ += kCurveStep;
            if (totalX_ >= kCurveReady && totalY_ >= kCurveReady) curveReady_ = true;
        }
    } else if (movedLastFrame_) {
        settleUntil_ = now + kSettleSeconds;
    } else if (settleUntil_ >= 0 && now >= settleUntil_) {
        resetCurve();
    }
    movedLastFrame_ = moved;
}

ThrowGesture::Release ThrowGesture::LetGo(const eng::Vec3& marble, double now) {
    Release out;
    if (!holding_ || positions_.empty()) return out;
    holding_ = false;
    const size_t ref = positions_.size() >= 2 ? positions_.size() - 2 : 0;
    const eng::Vec3 r = positions_[ref];
    const eng::Vec3 d = marble - r;
    const float dt = static_cast<float>(now - times_[ref]);
    // Stopped before letting go, pulled down the screen, or hardly moved: back it goes. So does
    // a stretch with no time in it, which could only give an endless speed.
    if (lastPos_ == startPos_ || marble.y <= r.y || glm::length(d) < kMinFlick || dt <= 0) return out;
    eng::Vec3 v{d.x / dt * 0.5f, d.y / dt * 0.5f, glm::length(d) / dt};
    v = glm::clamp(v, minThrow, maxThrow);
    if (curveReady_) v.z = std::max(v.z - kCurveDrop, kCurveFloor);
    out.putBack = false;
    out.throwVector = v;
    return out;
}

} // namespace ShootingMarble
