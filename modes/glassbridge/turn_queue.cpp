/*
 * Decides frame by frame who leaves the start platform. Update reports its decisions in a Step and
 * moves nobody itself, so the caller must act on it. Between decisions wait_ counts down and holds
 * the queue.
 */
#include "modes/glassbridge/turn_queue.h"

#include "engine/core/random.h"

namespace GlassBridge {

void TurnQueue::Start(int bots, int place) {
    *this = TurnQueue(timings_);
    bots_ = bots;
    place_ = place;
    running_ = true;
}

void TurnQueue::Stop() {
    running_ = false;
    countdownOn_ = false;
    canJump_ = true;
}

TurnQueue::Step TurnQueue::Update(float dt, bool playing, bool playerJumped, eng::Random& random) {
    Step out;
    if (countdownOn_) {
        if (playerJumped) {
            countdownOn_ = false;
        } else if ((countdown_ -= dt) <= 0) {
            countdown_ = 0;
            countdownOn_ = false;
            out.killPlayer = true;
        }
    }
    if (!running_ || !playing) return out;
    if (wait_ > 0) {
        wait_ -= dt;
        sinceBot_ += dt;
        if (sinceBot_ >= timings_.firstJumpLock) canJump_ = true;
        if (wait_ > 0) return out;
    }
    if (started_ && playerJumped && delayAfterPlayer_) {
        delayAfterPlayer_ = false;
        wait_ = random.range(timings_.afterPlayerMin, timings_.afterPlayerMax);
        return out;
    }
    if (next_ >= bots_) {
        running_ = false;
        canJump_ = true;
        return out;
    }
    started_ = true;
    // With place 3, bots 0 and 1 set off, then next_ is 2 and the queue holds for the player.
    // turnCame_ lets the countdown start only once.
    if (next_ < place_ - 1 || playerJumped) {
        canJump_ = false;
        out.startBot = next_++;
        sinceBot_ = 0;
        wait_ = random.range(timings_.botGapMin, timings_.botGapMax);
    } else if (!turnCame_) {
        turnCame_ = true;
        countdownOn_ = true;
        countdown_ = timings_.turnCountdown;
        out.turnStarted = true;
    }
    return out;
}

} // namespace GlassBridge
