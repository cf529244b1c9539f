#pragma once
// Red light, green light in a whole in-process run (modes/support/mode_run.h) with typed
// access to its controller, doll and runners, and a held touch for the player.
#include <string>

#include "modes/redlight/doll_controller.h"
#include "modes/redlight/game_controller.h"
#include "modes/redlight/player_controller.h"
#include "modes/redlight/redlight_mode.h"
#include "modes/support/mode_run.h"

namespace redlight_test {

using RedLightGreenLight::DollState;
using RedLightGreenLight::GameState;

inline testing_support::ShellRunDef RedLightDef(uint64_t seed) {
    return testing_support::ModeRunDef(RedLightGreenLight::kSceneName, seed);
}

class RedLightRun : public testing_support::ModeRun {
  public:
    explicit RedLightRun(const std::string& name, uint64_t seed = 7) : ModeRun(name, RedLightDef(seed)) {}
    RedLightRun(const std::string& name, const testing_support::ShellRunDef& def) : ModeRun(name, def) {}

    RedLightGreenLight::GameController* game() const { return RedLightGreenLight::GameController::I(); }
    RedLightGreenLight::DollController* doll() const {
        return game() ? game()->dollController.get() : nullptr;
    }
    RedLightGreenLight::PlayerController* player() const { return game() ? game()->player.get() : nullptr; }
    DollState dollState() const { return doll() ? doll()->dollState : DollState::Idle; }

    // Ends the first-game hint if it is up (a touch for one frame).
    void dismissTutorial() {
        if (!game() || game()->gameState != GameState::Tutorial) return;
        const bool was = holding_;
        if (!was) hold(true);
        frames(1);
        if (!was) hold(false);
    }
    void hold(bool down) {
        touch(down ? "down" : "up", {0.5f, 0.5f}, 1);
        holding_ = down;
    }

  private:
    bool holding_ = false;
};

} // namespace redlight_test
