#pragma once
// The marbles mode in a whole in-process run (modes/support/mode_run.h) with a Def of the
// test's own, typed access to its controller, and a flick played through the driver's
// touches: down on the waiting marble, moves up the screen, up. Shared by tests and the
// benchmark.
#include <string>

#include "modes/marbles/game_controller.h"
#include "modes/marbles/marble_controller.h"
#include "modes/marbles/marbles_mode.h"
#include "modes/support/mode_run.h"

namespace marbles_test {

class MarblesRun : public testing_support::ModeRun {
  public:
    explicit MarblesRun(const std::string& name, const ShootingMarble::Def& def = {}, uint64_t seed = 7,
                        bool offscreen = false);

    ShootingMarble::GameController* game() const { return ShootingMarble::GameController::I(); }
    ShootingMarble::MarbleController* marble() const { return game() ? game()->curMarble.get() : nullptr; }

    // Screen point (0..1, origin top left) of a world position, through the mode's camera.
    eng::Vec2 screenOf(const eng::Vec3& world) const;
    // One touch request, then one frame.
    void touch(const char* phase, eng::Vec2 at);
    // Presses on the waiting marble, moves the touch by `step` (screen units) each frame for
    // `frames` frames, holds still for `still` frames, and lets go.
    void flick(eng::Vec2 step, int frames, int still = 0);
    // Frames until the player's marble waits at the start point (false: not within seconds).
    bool untilPlayersShot(double seconds = 20);
    // Frames until a new turn has started (false: the match ended or seconds ran out).
    bool untilNextTurn(double seconds = 20);
};

} // namespace marbles_test
