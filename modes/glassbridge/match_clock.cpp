/*
 * Counts down by frame times; at zero it stops itself, so another true needs a new Start.
 */
#include "modes/glassbridge/match_clock.h"

namespace GlassBridge {

void MatchClock::Reset() {
    left_ = seconds_;
    running_ = false;
}

void MatchClock::Start() {
    left_ = seconds_;
    running_ = true;
    fresh_ = true;
}

bool MatchClock::Update(float dt, bool playing) {
    if (!running_ || !playing) return false;
    if (fresh_) {
        fresh_ = false;
        return false;
    }
    left_ -= dt;
    if (left_ > 0) return false;
    // An overshoot is clamped, so left() shows 0 and not a negative rest.
    left_ = 0;
    running_ = false;
    return true;
}

} // namespace GlassBridge
