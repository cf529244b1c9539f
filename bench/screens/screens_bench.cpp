// The offscreen frame (game update, UI, 3D and overlay drawn and finished) of each screen
// a player spends time on, at the phone's full size, the whole game hosted in-process and
// brought to the screen through the driver, as a player would get there. Every screen runs
// in the same run, so their figures compare. Budgets, with LP_NUM_THREADS=2 (llvmpipe's
// rasteriser threads, as on CI): every screen <= 16 ms median, the home menu at most 1.2x
// a frame of red light play.
//
// A mode adds its play screen with one line in kScreens: {"<name>_play", play("<ModeName>")}.
// Another screen is a name and the driver requests that bring it up.
//
// Counters: median_ms (the median frame of the repetition), whole_ms (the median frame drawn whole, as
// when everything on it moves), cpu_ms (CPU time of all threads
// per frame: the work, steadier than the time on a busy machine), draws (GL draw calls), tris (3D triangles
// drawn), ui_fill (pixels the UI's quads cover, in screens: its overdraw), ui_culled (of its quads, those
// left out as hidden), scene_skipped (1: the UI covered the 3D view wholly), redrawn (of the target, the
// share drawn again: below 1 when the UI covers it all and only part of it changed). QUORREL_BENCH_SHOTS=DIR
// also writes each screen's last frame to DIR/<name>.png, to compare the pictures of two builds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/host.h"
#include "data/record/user_data.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "support/driver_process.h"

namespace {

using eng::Json;

// The run is a returning player's (a first run would play the tutorial): it settles on
// the home menu.
struct ScreenDef {
    const char* name;
    std::vector<Json> requests;
};

Json until(Json predicate, double seconds) {
    return {{"cmd", "until"}, {"predicate", std::move(predicate)}, {"timeout", seconds}};
}

const Json kHomeMenuUp = until({{"screen", "HomeMenu"}, {"noScreen", "LoadingPopup"}}, 10);

// The mode picked on the home menu, loaded and set up, tapped into play, one second in.
std::vector<Json> play(const char* mode) {
    return {kHomeMenuUp,
            {{"cmd", "select"}, {"mode", mode}},
            until({{"screen", "GamePlayMenu"}, {"noScreen", "LoadingPopup"}}, 10),
            {{"cmd", "click"}, {"target", "GamePlayMenu/buttonTapToPlay"}},
            {{"cmd", "advance"}, {"seconds", 1}}};
}

const std::vector<ScreenDef>& screens() {
    static const std::vector<ScreenDef> kScreens = {
        {"redlight_play", play("RedLightGreenLight")},
        {"candy_play", play("SugarHoneyCombs")},
        {"slap_play", play("Game12")},
        {"finalround_play", play("FinalRound")},
        {"shooter_play", play("MissionShooter")},
        {"tug_play", play("TugOfWar")},
        {"marbles_play", play("ShootingMarble")},
        {"glassbridge_play", play("GlassBridge")},
        {"crocodile_play", play("CrocodileDentist")},
        {"revolver_play", play("RussianRoulette")},
        {"nightkilling_play", play("NightKilling")},
        {"home_menu", {kHomeMenuUp, {{"cmd", "advance"}, {"seconds", 1}}}},
        {"shop",
         {kHomeMenuUp,
          {{"cmd", "click"}, {"target", "HomeMenu/buttonSkin"}},
          {{"cmd", "advance"}, {"seconds", 1}}}},
    };
    return kScreens;
}

std::unique_ptr<app::Host> startHost(const ScreenDef& screen) {
    app::Options o;
    o.offscreen = true;
    o.dataDir = testing_support::freshDataDir(std::string("bench-screen-") + screen.name);
    o.seed = 7;
    o.seedGiven = true;
    o.network = app::NetworkMode::Online;
    eng::DataDirResult dir = eng::openDataDirAt(o.dataDir);
    eng::Prefs(dir.dir.prefsPath()).setString(UserData::kSaveKey, R"({"_firstTimePlayingGame":false})");
    auto host = std::make_unique<app::Host>(o);
    std::string error;
    if (!host->start(error)) {
        eng::log::error("bench: {}", error);
        return nullptr;
    }
    return host;
}

// CPU time of every thread of the process, the rasteriser's included.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Pixels the UI's quads cover, in screens.
double uiFill(const eng::Engine& engine, double screenPixels) {
    const eng::UISystem* ui = eng::UISystem::forEngine(engine);
    if (!ui) return 0;
    const eng::DrawList2D& list = ui->drawList();
    double area = 0;
    for (size_t i = 0; i + 5 < list.indices.size(); i += 6) {
        const eng::Vec2 a = list.vertices[list.indices[i]].position;
        const eng::Vec2 b = list.vertices[list.indices[i + 1]].position;
        const eng::Vec2 c = list.vertices[list.indices[i + 2]].position;
        const eng::Vec2 d = list.vertices[list.indices[i + 5]].position;
        // Two triangles of a quad: a b c and a c d.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        area += std::abs((c.x - a.x) * (d.y - a.y) - (d.x - a.x) * (c.y - a.y)) * 0.5;
    }
    return area / screenPixels;
}

void BM_ScreenFrame(benchmark::State& state, const ScreenDef* screen) {
    setenv("LP_NUM_THREADS", "2", 0); // unless the caller chose otherwise
    auto host = startHost(*screen);
    if (!host) {
        state.SkipWithError("the game did not start offscreen");
        return;
    }
    app::Driver& driver = host->driver();
    for (const Json& request : screen->requests) {
        const Json answer = Json::parse(driver.handle(request.dump()));
        if (!answer.value("ok", false) || !answer.value("met", true)) {
            state.SkipWithError(
                ("could not bring the screen up: " + request.dump() + " -> " + answer.dump()).c_str());
            return;
        }
    }
    eng::Renderer& renderer = *host->presentation().presenter()->renderer();
    auto frame = [&] {
        host->frame();
        host->presentation().draw();
        renderer.finish(); // the frame counts only once it is drawn
    };
    for (int i = 0; i < 10; ++i)
        frame(); // textures and meshes uploaded
    std::vector<double> times;
    const double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["cpu_ms"] = times.empty() ? 0 : (processCpuSeconds() - cpu0) * 1e3 / double(times.size());
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["median_ms"] = median(times);
    // The same screen if every frame changed all over (a list scrolling): drawn whole.
    std::vector<double> whole;
    for (int i = 0; i < 15; ++i) {
        renderer.redrawWhole();
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        whole.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["whole_ms"] = median(whole);
    frame(); // the counters below are of a frame as it comes
    const double pixels = double(renderer.width()) * renderer.height();
    state.counters["draws"] = renderer.stats().drawCalls;
    state.counters["tris"] = renderer.stats().triangles;
    state.counters["ui_fill"] = uiFill(host->engine(), pixels);
    state.counters["ui_culled"] = renderer.stats().overlayCulled;
    state.counters["ui_drawn"] = double(renderer.stats().overlayPixels) / pixels;
    state.counters["ui_textured"] = double(renderer.stats().overlayTexturedPixels) / pixels;
    state.counters["scene_skipped"] = renderer.stats().sceneSkipped;
    state.counters["redrawn"] = double(renderer.stats().redrawnPixels) / pixels;
    // The same frame drawn in full: leaving out what is hidden must not change a pixel.
    const eng::Image skipped = renderer.readPixels();
    renderer.setSkipHidden(false);
    host->presentation().draw();
    const eng::Image full = renderer.readPixels();
    renderer.setSkipHidden(true);
    int differ = 0;
    for (size_t i = 0; i + 3 < full.rgba.size(); i += 4)
        differ += !std::equal(&full.rgba[i], &full.rgba[i] + 4, &skipped.rgba[i]);
    state.counters["differ_px"] = differ;
    if (const char* dir = std::getenv("QUORREL_BENCH_SHOTS")) {
        std::filesystem::create_directories(dir);
        eng::writePng(skipped, std::string(dir) + "/" + screen->name + ".png");
        eng::writePng(full, std::string(dir) + "/" + screen->name + "_full.png");
    }
}

const bool registered = [] {
    for (const ScreenDef& s : screens())
        benchmark::RegisterBenchmark(s.name, BM_ScreenFrame, &s)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime() // the rasteriser's threads do the work while this one waits
            ->MinTime(2.0)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
