#include "framework/core/time_server.h"

#include "engine/core/engine.h"

namespace Orvane {

void TimeServer::onCreate() {
    // A framework clock, never a game rule: the wall clock is read once, here.
    mBeginDefaultTime = std::chrono::system_clock::now();
}

void TimeServer::onUpdate(float) {
    if (mIsTimeUpdated) _CurrentDateTime += engine().time().unscaledDeltaTime;
}

std::chrono::system_clock::time_point TimeServer::CurrentDateTime() const {
    return mBeginDefaultTime + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double>(_CurrentDateTime + mOffsetTime));
}

} // namespace Orvane
