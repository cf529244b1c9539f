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

namespace {

constexpr int kW = 720, kH = 1280;

// The crowd, its particles and the busy overlay on an offscreen target of the phone's size.
struct CrowdFrame {
    OffscreenPresenter presenter;
    Engine engine;
    RenderWorld world{engine};
    demo::Crowd crowd;
    DrawList2D overlay;

    // False (the benchmark skipped) without a surfaceless EGL display.
    bool open(benchmark::State& state, const char* scene, int particles) {
        setenv("LP_NUM_THREADS", "2", 0); // unless the caller chose otherwise
        if (!presenter.open(kW, kH).ok) {
            state.SkipWithError("no surfaceless EGL display");
            return false;
        }
        presenter.pumpEvents(engine.input());
        SceneRegistry::global().add(scene, 0, [&](Scene& s) { crowd = demo::buildCrowd(s, 20, particles); });
        engine.scenes().loadImmediate(scene);
        demo::buildBusyOverlay(overlay, kW, kH, 100);
        engine.tick(1.0f / 60.0f);
        return true;
    }
};

} // namespace

static void BM_OffscreenFrame(benchmark::State& state) {
    CrowdFrame f;
    if (!f.open(state, "RenderBench", int(state.range(1)))) return;
    Renderer& r = *f.presenter.renderer();
    for (auto _ : state) {
        f.engine.tick(1.0f / 60.0f);
        r.render(*f.crowd.camera, state.range(0) ? &f.overlay : nullptr);
        r.finish(); // the frame counts only once it is drawn
        benchmark::ClobberMemory();
    }
    state.counters["figure_tris"] = f.crowd.triangles / 20.0;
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
    CrowdFrame f;
    if (!f.open(state, "ScreenshotBench", 200)) return;
    f.presenter.renderer()->render(*f.crowd.camera, &f.overlay);
    const std::string path = "bench-screenshot.png";
    for (auto _ : state)
        if (!f.presenter.screenshot(path).ok) state.SkipWithError("the screenshot was not written");
    std::remove(path.c_str());
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

BENCHMARK_MAIN();
