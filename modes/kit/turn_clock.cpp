/*
 * Counts one turn down step by step and reports the warning and the expiry as one-step flags, each
 * at most once per Start.
 */
#include "modes/kit/turn_clock.h"

namespace Quorrel::kit {

void TurnClock::Start(const TurnClockDef& def) {
    def_ = def;
    left_ = def.seconds;
    running_ = true;
    paused_ = warned_ = expired_ = false;
}

TurnClockTick TurnClock::Advance(float dt) {
    TurnClockTick tick;
    if (!running_ || paused_ || dt <= 0) return tick;
    left_ -= dt;
    // One long step can cross both marks: 7 s left and a dt of 8 returns warning and expired
    // together.
    if (!warned_ && def_.warnAt >= 0 && left_ <= def_.warnAt) {
        warned_ = true;
        tick.warning = true;
    }
    if (left_ <= 0) {
        left_ = 0;
        running_ = false;
        expired_ = true;
        tick.expired = true;
    }
    return tick;
}

} // namespace Quorrel::kit
