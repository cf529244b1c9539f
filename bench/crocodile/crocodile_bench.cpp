// The crocodile headless, on one core:
//   frame: one frame of the turns on the scene alone (the rules, the three contestants on
//          their animation and kinematic ragdolls, a walker on the navigation mesh, physics
//          and visibility), the player choosing a safe tooth as soon as asked, a new game
//          after each bite; budget < 1 ms.
//   match: whole matches of the mode's random player in a whole run at 60 frames a second;
//          budget: at least 100x faster than real time (the "realtime_x" counter).
#include "bench/support/mode_bench.h"
#include "modes/crocodile/crocodile_mode.h"
#include "modes/crocodile/game_controller.h"
#include "modes/crocodile/teeth_controller.h"

namespace {

using namespace CrocodileDentist;
using bench_support::BareMode;
using bench_support::PlayFrames;
using bench_support::RandomMatch;

void frame(benchmark::State& state) {
    BareMode m([](eng::Scene& s) { BuildScene(s); });
    GameController* game = GameController::I();
    PlayFrames(state, m, [&] {
        if (game->waitForUserInput) {
            for (auto& t : game->Teeth)
                if (t && game->rules.isSafe(t->index) && !game->rules.isUsed(t->index)) {
                    game->OnTeethTapped(*t);
                    break;
                }
        }
        return m.phase() != Quorrel::ModeGameState::Play;
    });
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RandomMatch, random, kSceneName)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
BENCHMARK_MAIN();
