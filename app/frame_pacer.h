#pragma once
// Caps a loop's frame rate with a sleep, for when vsync is not honoured (software GL
// draws as fast as it can and burns every core). Frames start on a grid of one period:
// a frame that starts late is not made up for by a burst of short ones, and one that
// falls more than a period behind starts a new grid.
#include <chrono>
#include <functional>

namespace app {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    // hz: frames per second at most (60 when not above 0).
    explicit FramePacer(double hz);
    // The same with its own clock (tests).
    FramePacer(double hz, Now now, SleepUntil sleepUntil);

    // Sleeps until the next frame may start; the time it starts.
    Clock::time_point wait();
    Clock::duration period() const { return period_; }

  private:
    Clock::duration period_;
    Now now_;
    SleepUntil sleepUntil_;
    Clock::time_point next_{};
};

} // namespace app
