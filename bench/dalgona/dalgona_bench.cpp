// The candy mode:
//  frame: one frame while the player drags the needle; budget: under 1 ms.
//   - GrooveDrag: the tip runs along the groove, cutting pieces (the groove is made whole
//     again, off the clock, before the cut would win);
//   - PlateDrag: the tip circles over the plate, next to the groove, cutting nothing.
//   Each frame runs the input, the tip's sweep against the groove's trigger pieces, the
//   physics step, crumbs, the UI and the shell.
//  match: whole matches of the mode's random player (bench/support/mode_bench.h); budget:
//   at least 100x faster than real time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/mode_bench.h"
#include "engine/core/log.h"
#include "modes/dalgona/candy_run.h"

using testing_support::CandyRun;

namespace {

using bench_support::RandomMatch;

void GrooveDrag(benchmark::State& state) {
    CandyRun c("bench-dalgona-groove", int(state.range(0)));
    if (!c.play()) {
        state.SkipWithError("the candy did not start");
        return;
    }
    std::vector<eng::Vec3> pts = c.groovePoints();
    size_t i = 0;
    c.touch("down", c.screenOf(c.tip()));
    c.moveWorld(c.tip(), pts[0]);
    for (auto _ : state) {
        // About 1.2 m/s along the groove: a piece every frame or two.
        const eng::Vec3 a = pts[i % pts.size()], b = pts[(i + 1) % pts.size()];
        c.touch("move", c.screenOf((a + b) * 0.5f));
        ++i;
        if (c.gc()->Progress() > 0.9f) {
            state.PauseTiming();
            c.gc()->currentCandy->Init();
            c.gc()->currentPrice = 0;
            state.ResumeTiming();
        }
    }
    state.counters["pieces"] = double(pts.size());
}

void PlateDrag(benchmark::State& state) {
    CandyRun c("bench-dalgona-plate", int(state.range(0)));
    if (!c.play()) {
        state.SkipWithError("the candy did not start");
        return;
    }
    const eng::Vec3 centre{1.11f, 0, 0};
    auto onCircle = [&](int k) {
        const float a = float(k) * 0.02f;
        return centre + 0.86f * eng::Vec3(0, std::sin(a), std::cos(a));
    };
    c.touch("down", c.screenOf(c.tip()));
    c.moveWorld(c.tip(), onCircle(0));
    int k = 0;
    for (auto _ : state)
        c.touch("move", c.screenOf(onCircle(++k)));
}

} // namespace

BENCHMARK(GrooveDrag)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlateDrag)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RandomMatch, random, Dalgona_Candy::kSceneName)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
