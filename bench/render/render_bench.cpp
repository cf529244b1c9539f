// Offscreen frame cost at the phone's full size: 20 figures of about 500 triangles, 200
// particles and a full-screen overlay of about 100 quads. Budget: 16 ms median per frame.
// Run with LP_NUM_THREADS=2 (llvmpipe's rasteriser threads, as on CI). And the screenshot of
// such a frame (read back, written as a PNG).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// A screenshot of that frame: read back and written as a PNG (the driver's "screenshot").
static void BM_Screenshot(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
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
    SceneRegistry::global().add("ScreenshotBench", 0,
                                [&](Scene& s) { crowd = demo::buildCrowd(s, 20, 200); });
    engine.scenes().loadImmediate("ScreenshotBench");
    DrawList2D overlay;
    demo::buildBusyOverlay(overlay, kW, kH, 100);
    engine.tick(1.0f / 60.0f);
    presenter.renderer()->render(*crowd.camera, &overlay);
    const std::string path = "bench-screenshot.png";
    for (auto _ : state)
        if (!presenter.screenshot(path).ok) state.SkipWithError("the screenshot was not written");
    std::remove(path.c_str());
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

BENCHMARK_MAIN();
