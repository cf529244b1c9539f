/*
 * Paces frames with a FramePacer and passes Host::frame the seconds between successive waits;
 * stop() and quit requests are checked only between frames.
 */
#include "app/realtime_loop.h"

#include "app/frame_pacer.h"

namespace app {

void runRealtime(Host& host, const std::function<bool()>& stop) {
    FramePacer pacer(host.presentation().refreshRate());
    FramePacer::Clock::time_point last = pacer.wait();
    while (!stop() && !host.engine().quitRequested()) {
        const FramePacer::Clock::time_point start = pacer.wait();
        host.frame(std::chrono::duration<double>(start - last).count());
        last = start;
    }
}

} // namespace app
