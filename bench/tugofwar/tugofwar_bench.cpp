// The tug of war headless, on one core:
//   frame: one frame of the pull (rules, both teams of eight on their pull clips, the rope,
//          the power bar, physics and visibility); budget < 1 ms. The pull is started again
//          before a team can fall.
//   match: a whole match at 60 frames a second with no input (the right team wins, the
//          haul, the fall, the cheering, the result); budget: at least 100x faster than real
//          time (the "realtime_x" counter). match/random: the mode's random player in a
//          whole run.
#include "bench/support/mode_bench.h"
#include "modes/tugofwar/game_controller.h"
#include "modes/tugofwar/tugofwar_mode.h"

namespace {

using namespace TugOfWar;
using bench_support::BareMatch;
using bench_support::BareMode;
using bench_support::PlayFrames;
using bench_support::RandomMatch;

struct Pull : BareMode {
    Pull() : BareMode([](eng::Scene& s) { BuildScene(s); }) {
        setUp();
        play();
    }
};

void frame(benchmark::State& state) {
    BareMode m([](eng::Scene& s) { BuildScene(s); });
    GameController* game = GameController::I();
    int64_t n = 0;
    PlayFrames(state, m, [&] {
        // Well before the rope can carry a front member to its edge.
        return ++n % 240 == 0 || game->isEnd;
    });
    state.counters["members"] = static_cast<double>(game->leftTeam.size() + game->rightTeam.size());
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);

void match(benchmark::State& state) {
    BareMatch<Pull>(state, 60 * 300, [](Pull&) {});
}
BENCHMARK(match)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RandomMatch, random, kSceneName)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
BENCHMARK_MAIN();
