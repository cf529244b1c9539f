// The frame cap on a made-up clock: however long frames take and however late the
// sleeps wake, no more frames start than the rate allows, and a stall is not made up
// for with a burst.
#include <gtest/gtest.h>

#include <vector>

#include "app/frame_pacer.h"

using app::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

namespace {

struct FakeClock {
    Clock::time_point now{};
    Clock::duration oversleep{0};
    FramePacer pacer(double hz) {
        return FramePacer(
            hz, [this] { return now; }, [this](Clock::time_point t) { now = std::max(now, t) + oversleep; });
    }
};

struct Case {
    const char* name;
    double hz;
    milliseconds work;      // each frame's own cost
    milliseconds oversleep; // how late a sleep wakes (a loaded machine)
    int atMost;             // frames started in 2 s
    int atLeast;
};

} // namespace

TEST(FramePacer, NoMoreFramesStartInTwoSecondsThanTheRateAllows) {
    const Case cases[] = {
        {"idle frames at 60 Hz", 60, milliseconds(0), milliseconds(0), 121, 119},
        {"busy frames at 60 Hz", 60, milliseconds(12), milliseconds(0), 121, 119},
        {"late wake-ups", 60, milliseconds(2), milliseconds(7), 121, 100},
        {"frames slower than the rate", 60, milliseconds(25), milliseconds(0), 81, 79},
        {"a 144 Hz display", 144, milliseconds(1), milliseconds(0), 289, 287},
        {"an unknown rate is 60 Hz", 0, milliseconds(0), milliseconds(0), 121, 119},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        clock.oversleep = c.oversleep;
        FramePacer pacer = clock.pacer(c.hz);
        const Clock::time_point end = clock.now + std::chrono::seconds(2);
        int frames = 0;
        while (pacer.wait() < end) {
            ++frames;
            clock.now += c.work;
        }
        EXPECT_LE(frames, c.atMost) << c.name;
        EXPECT_GE(frames, c.atLeast) << c.name;
    }
}

TEST(FramePacer, AStallStartsANewGridInsteadOfABurst) {
    FakeClock clock;
    FramePacer pacer = clock.pacer(60);
    for (int i = 0; i < 10; ++i)
        pacer.wait();
    clock.now += milliseconds(500); // a frame that took half a second (a level loading)
    std::vector<Clock::time_point> starts;
    for (int i = 0; i < 6; ++i)
        starts.push_back(pacer.wait());
    // After the one frame that catches the slot, each starts a full period after the last.
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], pacer.period()) << i;
}
