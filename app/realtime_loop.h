#pragma once
// The loop of windowed and offscreen runs without the driver: real frame times (the
// engine clamps them), every frame drawn, and at most the display's refresh rate (60 Hz
// when unknown) whether or not vsync is honoured.
#include <functional>

#include "app/host.h"

namespace app {

// Runs until stop() holds or the game asks to quit.
void runRealtime(Host& host, const std::function<bool()>& stop);

} // namespace app
