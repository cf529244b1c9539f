#pragma once
// A turn's countdown for the turn-based modes: the seconds left, one warning the first
// time they fall to the warning mark, and the expiry at zero. The owner steps it with the
// frame time; a paused clock stands still.
namespace Quorrel::kit {

struct TurnClockDef {
    float seconds = 10; // s at the start of the turn
    float warnAt = 6;   // s left when the warning sounds; below 0: no warning
};

struct TurnClockTick {
    bool warning = false; // the warning mark was reached this step
    bool expired = false; // the time ran out this step
};

class TurnClock {
  public:
    void Start(const TurnClockDef& def);
    void Stop() { running_ = false; }
    void SetPaused(bool paused) { paused_ = paused; }

    TurnClockTick Advance(float dt);

    float timeLeft() const { return left_; }
    bool running() const { return running_; }
    bool paused() const { return paused_; }
    bool warned() const { return warned_; }
    bool expired() const { return expired_; }

  private:
    TurnClockDef def_;
    float left_ = 0;
    bool running_ = false, paused_ = false, warned_ = false, expired_ = false;
};

} // namespace Quorrel::kit
