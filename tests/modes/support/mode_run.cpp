/*
 * Builds a run definition for one registered mode and steers the game that runs from it. The
 * controller, its phase and the mode's state are looked up again at each call, so a caller sees
 * the scene that is active then. play() waits through untilReady(), which polls phase() until the
 * mode can be tapped.
 */
#include "modes/support/mode_run.h"

#include <gtest/gtest.h>

#include "app/game_content.h"
#include "modes/kit/mode_registry.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"

namespace testing_support {

ShellRunDef ModeRunDef(const std::string& scene, uint64_t seed) {
    app::registerGameModes();
    const Quorrel::kit::ModeEntry* entry = Quorrel::kit::FindMode(scene);
    // ADD_FAILURE records the failure but does not return, so the row below falls back to a fixed
    // mode instead of reading a null entry.
    if (!entry) ADD_FAILURE() << "no mode registers the scene " << scene;
    GamePlayConfig row;
    row.modeName = entry ? entry->mode : ModeName::RedLightGreenLight;
    row.gameName = ToString(row.modeName);
    row.sceneName = scene;
    row.isReady = true;
    ShellRunDef def;
    def.rows = {row};
    def.registerFixtures = false;
    def.seed = seed;
    return def;
}

ModeRun::ModeRun(const std::string& name, const ShellRunDef& def) : run(name, def) {}

Quorrel::ModeControllerBase* ModeRun::controller() {
    return Quorrel::FindModeController(run.engine().scenes().active());
}

Quorrel::ModeGameState ModeRun::phase() {
    // No controller counts as Loading, so untilReady() keeps waiting.
    const Quorrel::ModeControllerBase* c = controller();
    return c ? c->Phase() : Quorrel::ModeGameState::Loading;
}

eng::Json ModeRun::mode() {
    return state().value("mode", eng::Json::object());
}

bool ModeRun::untilReady(double seconds) {
    return run.until(
        [this] {
            return Quorrel::GameManager::isLoad && phase() == Quorrel::ModeGameState::Ready &&
                   !run.shown(Quorrel::GlobalInfo::LoadingPopup);
        },
        seconds);
}

bool ModeRun::play() {
    if (!untilReady()) return false;
    return run.click("GamePlayMenu/buttonTapToPlay").empty() && phase() == Quorrel::ModeGameState::Play;
}

void ModeRun::touch(const char* phase, eng::Vec2 at, int id) {
    run.request({{"cmd", "touch"}, {"phase", phase}, {"x", at.x}, {"y", at.y}, {"id", id}});
}

} // namespace testing_support
