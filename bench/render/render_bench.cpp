// Offscreen frame cost at the phone's full size: 20 figures of about 500 triangles, 200
// particles and a full-screen overlay of about 100 quads. Budget: 16 ms median per frame.
// Run with LP_NUM_THREADS=2 (llvmpipe's rasteriser threads, as on CI).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "tools/demo/demo_scene.h"

using namespace eng;

static void BM_OffscreenFrame(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0); // unless the caller chose otherwise
    constexpr int kW = 720, kH = 1280;
    OffscreenPresenter presenter;
    if (!presenter.open(kW, kH).ok) {
        state.SkipWithError("no surfaceless EGL display");
        return;
    }
    Engine engine;
    RenderWorld world(engine);
    presenter.pumpEvents(engine.input());
    demo::Crowd crowd;
    const int particles = int(state.range(1));
    SceneRegistry::global().add("RenderBench", 0,
                                [&](Scene& s) { crowd = demo::buildCrowd(s, 20, particles); });
    engine.scenes().loadImmediate("RenderBench");
    DrawList2D overlay;
    demo::buildBusyOverlay(overlay, kW, kH, 100);
    engine.tick(1.0f / 60.0f);
    Renderer& r = *presenter.renderer();
    for (auto _ : state) {
        engine.tick(1.0f / 60.0f);
        r.render(*crowd.camera, state.range(0) ? &overlay : nullptr);
        r.finish(); // the frame counts only once it is drawn
        benchmark::ClobberMemory();
    }
    state.counters["figure_tris"] = crowd.triangles / 20.0;
    state.counters["draws"] = r.stats().drawCalls;
    state.counters["tris"] = r.stats().triangles;
    state.counters["particles"] = r.stats().particles;
}
// The budgeted frame first (overlay on, 200 particles), then the parts alone to see
// where the time goes.
BENCHMARK(BM_OffscreenFrame)
    ->ArgNames({"overlay", "particles"})
    ->Args({1, 200})
    ->Args({0, 200})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
