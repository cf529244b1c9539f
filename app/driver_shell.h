#pragma once
// Registers the driver's game-level requests: screens, shell, player record, clock and
// mode in the state; clicks on UI paths; recorded analytics, attribution and ad calls; the
// application pause notice; mode selection; network reachability; and the screen predicates.
#include <functional>

#include "app/driver.h"
#include "engine/core/engine.h"

namespace app {

void addShellCommands(Driver& driver, eng::Engine& engine, const std::function<void()>& runFrame);

} // namespace app
