#pragma once
// What the game adds to the engine at start-up: its settings defaults, its scenes and
// templates, its driver commands, and the first scene.
#include "engine/core/settings.h"

namespace app {

class Host;

void registerGameSettings(eng::Settings& settings);
void registerGameContent(Host& host);
void startGame(Host& host);

} // namespace app
