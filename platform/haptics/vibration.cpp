/*
 * Each Vibrate() call adds one to a process-wide counter, whatever its length, and logs the
 * duration asked for.
 */
#include "platform/haptics/vibration.h"

#include "engine/core/log.h"

namespace platform {

namespace {
int64_t& count() {
    static int64_t n = 0;
    return n;
}
} // namespace

void Vibration::Vibrate(int milliseconds) {
    ++count();
    eng::log::debug("Vibrate {} ms (no motor on this device)", milliseconds);
}

int64_t Vibration::Count() {
    return count();
}

} // namespace platform
