// Budgets: start-up (process start to the end of the start-up sequence) under 300 ms; one
// save of a full player record under 2 ms median; an offscreen run of 2 s draws at most
// 130 frames (the frame cap at 60 Hz, with room for the first frames). The game's own 2 s scene wait and 1 s
// cover are design, not cost: the 5 s run is measured as CPU time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/host.h"
#include "app/realtime_loop.h"
#include "engine/core/resources.h"
#include "engine/render/presenter.h"
#include "shell/game/game_manager.h"
#include "shell/support/fixture_mode.h"
#include "support/driver_process.h"

namespace fs = std::filesystem;

namespace {

// Spawns the headless game and waits until the start-up sequence has ended (isLoad).
void BM_StartUpToLoaded(benchmark::State& state) {
    for (auto _ : state) {
        const std::string dir = testing_support::freshDataDir("bench-startup");
        const auto t0 = std::chrono::steady_clock::now();
        testing_support::DriverProcess game({"--data-dir", dir, "--seed", "1", "--network", "online"});
        // The boot scene hands over to the resident scene within a few frames.
        eng::Json s;
        for (int frame = 0; frame < 30; ++frame) {
            game.request({{"cmd", "step"}, {"frames", 1}});
            s = game.request({{"cmd", "state"}});
            if (s.contains("shell") && s["shell"].value("isLoad", false)) break;
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (!s.contains("shell") || !s["shell"].value("isLoad", false))
            state.SkipWithError("start-up did not finish");
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        game.finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Assets with a playable fixture mode, so the run loads and sets up a mode.
std::string fixtureAssets() {
    const fs::path real = fs::path(QUORREL_BINARY_DIR) / "assets";
    const fs::path dir = fs::path(QUORREL_BINARY_DIR) / "test-data" / "bench-assets";
    fs::remove_all(dir);
    fs::create_directories(dir / "Data");
    fs::copy_file(real / "Data" / "SkinConfigs.json", dir / "Data" / "SkinConfigs.json");
    fs::copy_file(real / NameTable::kFileName, dir / NameTable::kFileName);
    GamePlayConfigs table;
    GamePlayConfig row;
    row.sceneName = "BenchFixture";
    row.isReady = true;
    table.Items = {row};
    eng::writeFileAtomic((dir / "Data" / "GamePlayConfigs.json").string(), table.ToJson().dump());
    FixtureMode::Register("BenchFixture");
    return dir.string();
}

std::unique_ptr<app::Host> startHost(const std::string& name, bool offscreen = false) {
    app::Options o;
    o.headless = !offscreen;
    o.offscreen = offscreen;
    o.dataDir = testing_support::freshDataDir(name);
    o.seed = 1;
    o.seedGiven = true;
    o.network = app::NetworkMode::Online;
    auto host = std::make_unique<app::Host>(o);
    std::string error;
    if (!host->start(error)) return nullptr;
    return host;
}

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The first 5 s of a run: start-up, the mode scene's load and set-up, the HUD, tap to play.
void BM_FirstFiveSecondsCpu(benchmark::State& state) {
    eng::Resources::global().setAssetRoot(fixtureAssets());
    for (auto _ : state) {
        state.PauseTiming();
        auto host = startHost("bench-run");
        state.ResumeTiming();
        const double c0 = cpuSeconds();
        for (int i = 0; i < 300; ++i) {
            host->frame();
            if (i == 200)
                if (auto* m = FixtureMode::GameController::I()) m->StartGame();
        }
        state.SetIterationTime(cpuSeconds() - c0);
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    eng::Resources::global().setAssetRoot("");
}
BENCHMARK(BM_FirstFiveSecondsCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The real game offscreen for 2 s of real time, as the quorrel binary runs it: how many
// frames it draws (the frame cap holds it to the display's rate, 60 Hz offscreen).
void BM_OffscreenFramesInTwoSeconds(benchmark::State& state) {
    if (!eng::OffscreenPresenter::displayAvailable()) {
        state.SkipWithError("no surfaceless EGL display here");
        return;
    }
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = startHost("bench-cap", true);
        state.ResumeTiming();
        if (!host) {
            state.SkipWithError("the game did not start offscreen");
            return;
        }
        const uint64_t before = host->presentation().framesDrawn();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        app::runRealtime(*host, [end] { return std::chrono::steady_clock::now() >= end; });
        frames = static_cast<double>(host->presentation().framesDrawn() - before);
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["budget"] = 130;
    if (frames > 130) state.SkipWithError("more than 130 frames drawn in 2 s: the frame cap does not hold");
}
BENCHMARK(BM_OffscreenFramesInTwoSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

// One save of a record with every mode, skin and outfit entry, to the durable store.
void BM_SaveUserData(benchmark::State& state) {
    auto host = startHost("bench-save");
    for (int i = 0; i < 60 && !Quorrel::GameManager::Find(); ++i)
        host->frame(); // past the boot scene
    host->frame();
    Quorrel::GameManager* gm = Quorrel::GameManager::Find();
    if (!gm) {
        state.SkipWithError("the game did not start");
        return;
    }
    int32_t coins = 0;
    for (auto _ : state) {
        gm->userData.setMoney(++coins); // a change saves the whole record
    }
    state.counters["bytes"] = static_cast<double>(gm->userData.ToJSonString().size());
}
BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
