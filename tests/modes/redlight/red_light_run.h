#pragma once
// A whole game run in-process on a fresh data folder with the real red light, green light
// scene (and a fixture glass bridge beside it), for the mode's scenario tests, screenshots
// and benchmarks. Touches go through the driver's "touch" request.
#include <string>

#include "modes/redlight/doll_controller.h"
#include "modes/redlight/game_controller.h"
#include "modes/redlight/player_controller.h"
#include "shell/support/shell_run.h"

namespace redlight_test {

using RedLightGreenLight::DollState;
using RedLightGreenLight::GameState;

testing_support::ShellRunDef RedLightDef(uint64_t seed);

class RedLightRun {
  public:
    explicit RedLightRun(const std::string& name, uint64_t seed = 7) : run(name, RedLightDef(seed)) {}
    RedLightRun(const std::string& name, const testing_support::ShellRunDef& def) : run(name, def) {}

    testing_support::ShellRun run;

    RedLightGreenLight::GameController* game() const {
        return RedLightGreenLight::GameController::instance();
    }
    RedLightGreenLight::DollController* doll() const {
        return game() ? game()->dollController.get() : nullptr;
    }
    RedLightGreenLight::PlayerController* player() const { return game() ? game()->player.get() : nullptr; }
    DollState dollState() const { return doll() ? doll()->dollState : DollState::Idle; }

    // The mode is set up and its cover lifted.
    bool untilReady(double seconds = 10);
    // Ready, then taps to play.
    bool play();
    // Ends the first-game hint if it is up (a touch for one frame).
    void dismissTutorial();
    void frames(int n = 1) { run.frames(n); }
    void touch(bool down);
    bool holding() const { return holding_; }
    double time() { return run.engine().time().time; }

  private:
    bool holding_ = false;
};

} // namespace redlight_test
