// The marbles mode headless, on one core:
//   frame: one frame of play with twenty marbles on the field, kicked about every two
//          seconds so they roll and knock (the rules, the marbles' physics and triggers, the
//          two contestants, the canvas); budget < 1 ms.
//   match: whole matches of the mode's random player in a whole run at 60 frames a second;
//          budget: at least 100x faster than real time (the "realtime_x" counter).
#include "bench/support/mode_bench.h"
#include "engine/core/random.h"
#include "modes/marbles/game_controller.h"
#include "modes/marbles/marble_controller.h"
#include "modes/marbles/marbles_mode.h"

namespace {

using namespace ShootingMarble;
using bench_support::BareMode;
using bench_support::RandomMatch;

constexpr int kField = 20;

Def longMatch() {
    Def d;
    d.marbleNumber = 1000;
    d.gameDuration = 100000;
    d.goalRestSeconds = 1000; // nothing is collected: the field stays full
    return d;
}

void kick(GameController& game, eng::Random& random) {
    for (auto& m : game.activeMarbles)
        if (m && m->body())
            m->body()->addForce(
                {random.range(-6.0f, 6.0f), random.range(0.0f, 3.0f), random.range(-8.0f, 12.0f)});
}

void frame(benchmark::State& state) {
    BareMode bare([](eng::Scene& s) { BuildScene(s, longMatch()); });
    bare.setUp();
    bare.play();
    GameController* game = GameController::I();
    eng::Random random(3);
    while (static_cast<int>(game->activeMarbles.size()) < kField) {
        for (int i = 0; i < 40 && !(game->curMarble && game->curMarble->Waiting()); ++i)
            bare.tick();
        if (game->curMarble && !game->curMarble->shooted)
            game->curMarble->Shoot(
                {random.range(-3.0f, 3.0f), random.range(3.0f, 8.0f), random.range(8.0f, 24.0f)});
        bare.tick();
    }
    int n = 0;
    for (auto _ : state) {
        bare.tick();
        if (++n % 120 == 0) kick(*game, random);
    }
    state.counters["marbles"] = static_cast<double>(game->activeMarbles.size());
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_CAPTURE(RandomMatch, random, kSceneName)->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
