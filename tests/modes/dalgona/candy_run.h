#pragma once
// The candy in a whole in-process run (modes/support/mode_run.h), always on one candy, with
// helpers that play it through the driver: touches at screen points of world positions, a drag
// that traces a candy's groove, a drag across its shape. Shared by tests and the benchmark.
#include <string>
#include <vector>

#include "modes/dalgona/game_controller.h"
#include "modes/support/mode_run.h"

namespace testing_support {

class CandyRun : public ModeRun {
  public:
    // candy: the authored candy to play (0 circle, 1 triangle, 2 star, 3 umbrella).
    CandyRun(const std::string& name, int candy, bool offscreen = false);

    Dalgona_Candy::DalgonaCandy_GameController* gc() const {
        return Dalgona_Candy::DalgonaCandy_GameController::I();
    }
    eng::Json state() { return mode(); }

    // Screen point (0..1, origin top left) of a world position, through the mode's camera.
    eng::Vec2 screenOf(const eng::Vec3& world) const;
    eng::Vec3 tip() const;
    // One touch request (0..1 screen), then one frame.
    void touch(const char* phase, eng::Vec2 at);
    // Moves the held touch from `from` to `to` in steps of at most `step` metres of the
    // candy's plane (one frame each).
    void moveWorld(const eng::Vec3& from, const eng::Vec3& to, float step = 0.02f);
    // Groove pieces of the current candy, in outline order, starting nearest the tip.
    std::vector<eng::Vec3> groovePoints() const;
    // Presses on the tip and drags it through the first `share` of the groove (and back to
    // the first piece for a full trace); lifts when `lift`.
    void traceGroove(float share = 1.0f, bool lift = true);
    // Presses on the tip and drags it straight across the shape's centre, then lifts; the
    // run's time at the frame the crack count went up (-1 when it did not).
    double stabShape();
    // The shape's centre in the world.
    eng::Vec3 shapeCentre() const;

  private:
    eng::Vec2 held_{0, 0};
};

} // namespace testing_support
