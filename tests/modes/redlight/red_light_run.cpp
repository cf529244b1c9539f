/*
 * Starts red light, green light from a two-row game list and drives it to the point a test needs.
 * The steps run in order: wait until ready, tap to play, then end the hint. The touch helper
 * records its state in holding_, so ending the hint can leave an earlier hold in place.
 */
#include "red_light_run.h"

#include "shell/game/global_info.h"

namespace redlight_test {

testing_support::ShellRunDef RedLightDef(uint64_t seed) {
    auto row = [](ModeName mode, const std::string& scene) {
        GamePlayConfig r;
        r.modeName = mode;
        r.gameName = ToString(mode);
        r.sceneName = scene;
        r.isReady = true;
        return r;
    };
    testing_support::ShellRunDef def;
    def.rows = {row(ModeName::RedLightGreenLight, "RedLightGreenLight"),
                row(ModeName::GlassBridge, "FixtureGlass")};
    def.fixtureScenes = {"FixtureGlass"};
    def.seed = seed;
    return def;
}

bool RedLightRun::untilReady(double seconds) {
    return run.until(
        [this] {
            // The Ready state alone is not enough: the loading popup must be gone too.
            return Quorrel::GameManager::isLoad && game() && game()->gameState == GameState::Ready &&
                   !run.shown(Quorrel::GlobalInfo::LoadingPopup);
        },
        seconds);
}

bool RedLightRun::play() {
    if (!untilReady()) return false;
    if (!run.click("GamePlayMenu/buttonTapToPlay").empty()) return false;
    return game()->gameState == GameState::Playing;
}

void RedLightRun::touch(bool down) {
    run.request({{"cmd", "touch"}, {"phase", down ? "down" : "up"}, {"x", 0.5}, {"y", 0.5}, {"id", 1}});
    holding_ = down;
}

void RedLightRun::dismissTutorial() {
    if (!game() || game()->gameState != GameState::Tutorial) return;
    const bool was = holding_;
    // Only a touch put down here is lifted again after the frame.
    if (!was) touch(true);
    frames(1);
    if (!was) touch(false);
}

} // namespace redlight_test
