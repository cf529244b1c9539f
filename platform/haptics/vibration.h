#pragma once
// The device's vibration motor. Desktops have none: a vibration is counted and logged
// at debug level, so the game's calls can be checked.
#include <cstdint>

namespace platform {

class Vibration {
  public:
    static constexpr int kShortMilliseconds = 40; // a tap-sized buzz

    static void Vibrate(int milliseconds = kShortMilliseconds);
    // Vibrations asked for this run.
    static int64_t Count();
};

} // namespace platform
