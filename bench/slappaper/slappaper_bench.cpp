// The slap scene, in a whole headless run:
//   frame: one frame while the meter's needle swings (the needle, the HUD, the two
//          contestants on their animation, the shell); budget: under 1 ms.
//   match: whole matches of the mode's random player; budget: at least 100x faster than
//          real time (the "realtime_x" counter).
#include "bench/support/mode_bench.h"
#include "modes/slappaper/slappaper_mode.h"
#include "modes/support/mode_run.h"

namespace {

using bench_support::RandomMatch;

void frame(benchmark::State& state) {
    testing_support::ModeRun run("bench-slap-frame", testing_support::ModeRunDef(SlapPaper::kSceneName));
    if (!run.play() || !run.run.click("*/buttonGroupTapToHit").empty()) {
        state.SkipWithError("the meter did not start");
        return;
    }
    for (auto _ : state)
        run.frames(1);
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RandomMatch, random, SlapPaper::kSceneName)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
BENCHMARK_MAIN();
