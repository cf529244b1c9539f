// The revolver headless, on one core:
//   frame: one frame of the turns on the scene alone (the rules, the two seated contestants,
//          the revolver's reload, a limp body after the shot, physics and visibility), the
//          player loading the first chamber and pulling as soon as asked, a new game after
//          each result; budget < 1 ms.
//   match: whole matches of the mode's random player in a whole run at 60 frames a second;
//          budget: at least 100x faster than real time (the "realtime_x" counter).
#include "bench/support/mode_bench.h"
#include "modes/roulette/game_controller.h"
#include "modes/roulette/roulette_mode.h"
#include "modes/roulette/slots_controller.h"

namespace {

using namespace RussianRoulette;
using bench_support::BareMode;
using bench_support::PlayFrames;
using bench_support::RandomMatch;

void frame(benchmark::State& state) {
    BareMode m([](eng::Scene& s) { BuildScene(s); });
    GameController* game = GameController::I();
    int ended = 0;
    const auto afterFrame = [&] {
        if (game->isWaitUser) game->OnShoot();
        // The shot and the fall are part of the game: a new one a second after the result.
        return m.phase() != Quorrel::ModeGameState::Play && ++ended > 60;
    };
    PlayFrames(state, m, afterFrame, [&] {
        ended = 0;
        game->slotsController->OnChamberTapped(0);
    });
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RandomMatch, random, kSceneName)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
BENCHMARK_MAIN();
