/*
 * Runs a mode under a benchmark in two ways: on a bare engine, or as seeded random matches in a
 * whole run. The bare form seeds the random numbers, loads the scene and keeps its controller; the
 * shell's events, raised by hand, then move the mode on, set-up before play. The match form turns
 * the state the controller reports into the player's next move, sends its requests and steps its
 * frames until play ends.
 */
#include "bench/support/mode_bench.h"

#include <memory>

#include "engine/anim/library.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "modes/kit/mode_registry.h"
#include "modes/support/mode_run.h"
#include "shell/mode/shell_events.h"

namespace bench_support {

namespace {

// Loaded on the first call and kept for the process, so the skin table is read once however many
// BareModes are made.
const Data::SkinConfigs& authoredSkins() {
    static const Data::SkinConfigs table = Data::SkinConfigs::Load(QUORREL_SOURCE_DIR "/assets");
    return table;
}

} // namespace

BareMode::BareMode(const eng::SceneBuilder& build, uint64_t seed) : services(authoredSkins()) {
    // Comes before the scene loads, so that anything its build draws from the global generator
    // repeats from run to run.
    eng::Random::global().seed(seed);
    eng::Resources::global().setAssetRoot(QUORREL_SOURCE_DIR "/assets");
    eng::AnimLibrary::global();
    engine.input().setScreenSize(720, 1280);
    eng::SceneRegistry::global().add("BareModeBench", 60, build);
    controller = Quorrel::FindModeController(engine.scenes().loadImmediate("BareModeBench"));
}

void BareMode::setUp() {
    Quorrel::ShellEvents::loadSceneCompleted.invoke();
}

void BareMode::play() {
    Quorrel::ShellEvents::onClickButtonTapToPlay.invoke();
}

void RandomMatch(benchmark::State& state, const std::string& scene, double maxSeconds) {
    uint64_t seed = 1;
    double seconds = 0, total = 0;
    std::unique_ptr<testing_support::ModeRun> run;
    for (auto _ : state) {
        state.PauseTiming();
        // Assigning over the old run would build the new one while the old still lived under the
        // same name.
        run.reset(); // the last run's teardown is not a match
        run = std::make_unique<testing_support::ModeRun>("bench-match-" + scene,
                                                         testing_support::ModeRunDef(scene, seed));
        // The run and its player share a seed, 1 for the first match and 2 for the next, so
        // matches differ but repeat.
        auto player = Quorrel::kit::FindMode(scene)->randomPlayer(seed++);
        if (!run->play()) {
            state.SkipWithError("the mode did not start");
            break;
        }
        const double start = run->now();
        state.ResumeTiming();
        eng::Json mode;
        // The limit is tested between moves, so a match can pass it by the frames of its last
        // move.
        while (run->phase() == Quorrel::ModeGameState::Play && run->now() - start < maxSeconds) {
            // The mode's own report, without the rest of the driver's state.
            mode = eng::Json::object();
            run->controller()->ReportState(mode);
            const Quorrel::kit::RandomPlayer::Move move = player->Next(mode);
            for (const eng::Json& request : move.requests)
                run->run.request(request);
            run->frames(move.frames);
        }
        seconds = run->now() - start;
        total += seconds;
    }
    run.reset();
    state.counters["seconds"] = seconds;
    // A rate over all matches: four of 50 s, measured at 0.5 s together, give 200 / 0.5 = 400.
    state.counters["realtime_x"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
}

} // namespace bench_support
