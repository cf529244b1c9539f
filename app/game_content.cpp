#include "app/game_content.h"

#include "app/host.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace app {

void registerGameSettings(eng::Settings&) {}

void registerGameContent(Host&) {
    // The resident scene; the shell fills it as it lands.
    eng::SceneRegistry::global().add("MainMenu", 1, [](eng::Scene& scene) { scene.create("GameManager"); });
}

void startGame(Host& host) {
    eng::Scene* resident = host.engine().scenes().loadImmediate("MainMenu");
    host.engine().scenes().setResident(resident);
}

} // namespace app
