#pragma once
// What the game adds to the engine at start-up: its settings defaults, its scenes and
// templates, its services and driver commands, and the first scene.
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/settings.h"

namespace app {

class Host;

void registerGameSettings(eng::Settings& settings);
void registerGameContent(Host& host);
void startGame(Host& host);
// Registers every mode scene that has landed (one line per mode).
void registerGameModes();
// Where network reachability comes from (--network, the driver's "set network").
void setNetwork(eng::Engine& engine, NetworkMode mode);

} // namespace app
