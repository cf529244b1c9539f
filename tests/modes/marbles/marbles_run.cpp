/*
 * Runs the marbles scene with the test's own Def and plays it through touches. A flick finds the
 * marble through the mode's camera, then sends each touch followed by a frame; the until functions
 * step frames till the turn state they watch for appears.
 */
#include "marbles_run.h"

#include <glm/glm.hpp>

namespace marbles_test {

using ShootingMarble::GameState;

namespace {

testing_support::ShellRunDef runDef(const ShootingMarble::Def& def, uint64_t seed, bool offscreen) {
    testing_support::ShellRunDef d = testing_support::ModeRunDef(ShootingMarble::kSceneName, seed);
    // The builder is stored and called after this function returns, so it holds its own copy of
    // def.
    d.sceneBuilders[ShootingMarble::kSceneName] = [def](eng::Scene& s) {
        ShootingMarble::BuildScene(s, def);
    };
    d.offscreen = offscreen;
    return d;
}

} // namespace

MarblesRun::MarblesRun(const std::string& name, const ShootingMarble::Def& def, uint64_t seed, bool offscreen)
    : ModeRun(name, runDef(def, seed, offscreen)) {}

eng::Vec2 MarblesRun::screenOf(const eng::Vec3& world) const {
    const eng::Camera* cam = game()->camera.get();
    const eng::Vec3 s = cam->worldToScreenPoint(world);
    const eng::Vec2 size = cam->screenSize();
    return {s.x / size.x, s.y / size.y};
}

void MarblesRun::touch(const char* phase, eng::Vec2 at) {
    ModeRun::touch(phase, at);
    frames(1);
}

void MarblesRun::flick(eng::Vec2 step, int n, int still) {
    // Read once: later moves add to this point, not to wherever the marble has gone. A negative y
    // step goes up the screen.
    eng::Vec2 at = screenOf(marble()->object()->position());
    touch("down", at);
    for (int i = 0; i < n; ++i) {
        at += step;
        touch("move", at);
    }
    for (int i = 0; i < still; ++i)
        touch("move", at);
    touch("up", at);
}

bool MarblesRun::untilPlayersShot(double seconds) {
    return run.until(
        [this] {
            const ShootingMarble::MarbleController* m = marble();
            return game()->playerTurn && m && m->Waiting();
        },
        seconds);
}

bool MarblesRun::untilNextTurn(double seconds) {
    const int turn = game()->turn;
    // Leaving Play also ends the wait, so the state is checked again to tell a new turn from a
    // finished match.
    return run.until([this, turn] { return game()->turn != turn || game()->gameState != GameState::Play; },
                     seconds) &&
           game()->gameState == GameState::Play;
}

} // namespace marbles_test
