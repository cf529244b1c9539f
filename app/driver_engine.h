#pragma once
// Registers the driver's engine-level commands, state, predicates and lookup roots.
#include <functional>

#include "app/driver.h"
#include "engine/core/engine.h"

namespace eng {
class Prefs;
}

namespace app {

// runFrame advances the game by one frame; frameTime is its length in seconds.
void addEngineCommands(Driver& driver, eng::Engine& engine, eng::Prefs& prefs,
                       const std::function<void()>& runFrame, double frameTime);

} // namespace app
