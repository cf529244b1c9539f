#pragma once
// The match's clock: it starts once the queue display has gone, counts down only while
// someone is playing (it stands still while the player falls, after a win, before a
// revive) and reports its zero once.
namespace GlassBridge {

class MatchClock {
  public:
    explicit MatchClock(float seconds = 30) : seconds_(seconds), left_(seconds) {}

    void Reset();
    void Start();
    // One frame of dt seconds; true in the frame it reaches zero. The frame it starts in
    // shows the full time.
    bool Update(float dt, bool playing);

    bool running() const { return running_; }
    float left() const { return left_; }

  private:
    float seconds_, left_;
    bool running_ = false, fresh_ = false;
};

} // namespace GlassBridge
