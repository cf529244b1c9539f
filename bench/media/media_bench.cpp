// A 360x640, 30 fps promotion clip played as the game plays it: decoded on the stream's
// own thread, shown by the main thread. Budget: the main thread's share of a new picture
// (advance() swapping it in, plus the renderer's upload of the texture) at most 1 ms.
//
// BM_VideoMainThreadPicture: per picture, the main thread's advance() and an overlay
// frame drawing the picture (its upload included), manual time; the decode thread's
// wait is outside the timing. BM_VideoOverlayWithoutNewPicture: the same overlay frame
// with the picture unchanged, so the difference is the upload. BM_VideoDecodeThread: what
// the decode thread spends per picture (H.264 decoding and conversion to RGBA).
// Run with LP_NUM_THREADS=2 (llvmpipe's rasteriser threads, as on CI).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "engine/media/video_file.h"
#include "engine/media/video_stream.h"
#include "engine/render/presenter.h"
#include "support/test_media.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kW = 360, kH = 640, kFps = 30, kFrames = 90;

// A moving scene with detail everywhere, so the decoder does real work; the file goes
// when the program ends.
struct Clip {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("quorrel_media_bench_" + std::to_string(getpid()) + ".mp4"))
                           .string();
    Clip() {
        test::TestClipDef def{.path = path, .width = kW, .height = kH, .fps = kFps};
        def.colours.resize(kFrames);
        def.bFrames = true;
        def.pixel = [](int x, int y, int f) -> test::Rgb {
            const double t = f / double(kFps);
            const auto v = [](double a) { return static_cast<uint8_t>(127.5 + 127.5 * std::sin(a)); };
            return {v(x * 0.05 + t * 3), v(y * 0.04 - t * 2),
                    v((x + y) * 0.03 + t * 5 + ((x / 20 + y / 20 + f) % 3))};
        };
        if (!test::writeTestClip(def).empty()) std::abort();
    }
    ~Clip() { std::filesystem::remove(path); }
};

const std::string& clipPath() {
    static const Clip clip;
    return clip.path;
}

struct Screen {
    OffscreenPresenter presenter;
    bool ok = false;
    Screen() {
        setenv("LP_NUM_THREADS", "2", 0); // unless the caller chose otherwise
        ok = presenter.open(kW, kH).ok;
    }
    // An overlay frame with the picture over the whole target, drawn and finished.
    void draw(const Image& picture) {
        DrawList2D overlay;
        overlay.addQuad({0, 0}, {float(kW), float(kH)}, {0, 0}, {1, 1}, 0xffffffffu, &picture);
        presenter.renderer()->renderOverlayOnly({0, 0, 0, 1}, &overlay);
        presenter.renderer()->finish();
    }
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_VideoMainThreadPicture(benchmark::State& state) {
    Screen screen;
    if (!screen.ok) return state.SkipWithError("no surfaceless EGL display");
    VideoStream stream({.path = clipPath(), .outputWidth = kW, .outputHeight = kH, .decodeAudio = false});
    Image picture;
    stream.waitUntilBuffered(std::chrono::seconds(30));
    stream.advance(0, true, picture);
    const int64_t shownBefore = stream.picturesShown();
    double cpu = 0;
    for (auto _ : state) {
        stream.waitUntilBuffered(std::chrono::seconds(30)); // the decode thread's part, untimed
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        stream.advance(1.0 / kFps, true, picture);
        screen.draw(picture);
        cpu += threadCpuSeconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Wall time includes waiting for llvmpipe's rasteriser threads (a GPU's work on a
    // phone); main_cpu_ms is what the main thread itself spent.
    state.counters["main_cpu_ms"] = cpu * 1e3 / double(state.iterations());
    state.counters["pictures_per_iteration"] =
        double(stream.picturesShown() - shownBefore) / double(state.iterations());
}
// A fixed count (ten loops of the clip): the untimed waits for the decode thread would
// otherwise multiply as the timed part is short.
BENCHMARK(BM_VideoMainThreadPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(900);

void BM_VideoOverlayWithoutNewPicture(benchmark::State& state) {
    Screen screen;
    if (!screen.ok) return state.SkipWithError("no surfaceless EGL display");
    Image picture(kW, kH);
    screen.draw(picture);
    for (auto _ : state)
        screen.draw(picture);
}
BENCHMARK(BM_VideoOverlayWithoutNewPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// advance() alone: what the game's frame pays besides the upload.
void BM_VideoAdvanceOnly(benchmark::State& state) {
    VideoStream stream({.path = clipPath(), .outputWidth = kW, .outputHeight = kH, .decodeAudio = false});
    Image picture;
    stream.waitUntilBuffered(std::chrono::seconds(30));
    stream.advance(0, true, picture);
    for (auto _ : state) {
        stream.waitUntilBuffered(std::chrono::seconds(30));
        const auto start = Clock::now();
        benchmark::DoNotOptimize(stream.advance(1.0 / kFps, true, picture));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_VideoAdvanceOnly)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(900);

void BM_VideoDecodeThread(benchmark::State& state) {
    VideoFile file;
    if (!file.open({.path = clipPath(), .outputWidth = kW, .outputHeight = kH}))
        return state.SkipWithError(file.error().c_str());
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    for (auto _ : state) {
        double at = 0;
        if (file.next(rgba.data(), &at) != VideoFile::Read::Frame) {
            state.PauseTiming();
            file.rewind();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_VideoDecodeThread)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
