/*
 * Keeps the start time of the next frame in next_; wait() sleeps up to it, then moves it on one
 * period.
 */
#include "app/frame_pacer.h"

#include <thread>

namespace app {

namespace {
FramePacer::Clock::duration periodFor(double hz) {
    // NaN fails the comparison too, so it also gets 60.
    const double rate = hz > 0 ? hz : 60.0;
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}
} // namespace

FramePacer::FramePacer(double hz)
    : FramePacer(
          hz, [] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }) {}

FramePacer::FramePacer(double hz, Now now, SleepUntil sleepUntil)
    : period_(periodFor(hz)), now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

FramePacer::Clock::time_point FramePacer::wait() {
    Clock::time_point t = now_();
    if (t < next_) {
        sleepUntil_(next_);
        t = now_();
    } else if (t - next_ > period_) {
        // With a 20 ms period and next_ at 100, arriving at 130 restarts the grid there and leaves
        // next_ at 150.
        next_ = t;
    }
    next_ += period_;
    return t;
}

} // namespace app
