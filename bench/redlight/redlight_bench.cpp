// Red light, green light headless, on one core:
//   frame: one frame of play with one 0.02 s physics step (rules, eleven runners - on the
//          active ragdoll only on screen with something within reach, else kinematic -
//          animation, physics and visibility); budget < 2 ms. Nobody is shot, so the field
//          stays full.
//   match: a whole 180 s match at 60 frames a second, the player standing at the start
//          until the time-out shoots everyone; budget: at least 100x faster than real time
//          (the "realtime_x" counter).
#include <benchmark/benchmark.h>

#include "engine/anim/library.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_world.h"
#include "modes/redlight/doll_controller.h"
#include "modes/redlight/game_controller.h"
#include "modes/redlight/player_controller.h"
#include "modes/redlight/red_light_scene.h"
#include "shell/game/global_info.h"

namespace {

using namespace RedLightGreenLight;

// The mode's scene on an engine of its own, with no shell around it.
struct Field {
    eng::Engine engine;
    eng::PhysicsWorld physics{engine};
    eng::RenderWorld render{engine};
    GameController* game = nullptr;

    Field() {
        eng::Random::global().seed(7); // the same match every time
        eng::Resources::global().setAssetRoot(QUORREL_SOURCE_DIR "/assets");
        eng::AnimLibrary::global();
        Quorrel::GlobalInfo::SkinConfigs = Data::SkinConfigs::Load(QUORREL_SOURCE_DIR "/assets");
        engine.input().setScreenSize(720, 1280);
        eng::SceneRegistry::global().add("RedLightBench", 60, [](eng::Scene& s) { BuildScene(s); });
        eng::Scene* scene = engine.scenes().loadImmediate("RedLightBench");
        game = scene->findComponent<GameController>();
        start();
    }
    void start() {
        game->Initialize();
        game->StartGame();
    }
    void holdStill() { engine.input().queueTouch(eng::Phase::Down, {360, 700}, 1); }
};

void frame(benchmark::State& state) {
    Field f;
    auto reset = [&] {
        f.start();
        for (auto& r : f.game->players)
            r->neverDie = true;
        for (int i = 0; i < 60; ++i)
            f.engine.tick(0.02); // running, contacts settled
    };
    reset();
    int64_t n = 0;
    for (auto _ : state) {
        f.engine.tick(0.02);
        if (++n % 500 == 0) { // before anyone reaches the line
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
    }
    int active = 0;
    for (auto& r : f.game->players)
        active += r->character()->Puppet()->mode() == Quorrel::PuppetMode::Active;
    state.counters["runners"] = static_cast<double>(f.game->players.size());
    state.counters["onRagdoll"] = active;
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);

void match(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Field f;
        f.holdStill();
        state.ResumeTiming();
        int frames = 0;
        while (f.game->gameState != GameState::End && frames < 60 * 200) {
            f.engine.tick(1.0 / 60.0);
            ++frames;
        }
        state.counters["seconds"] = frames / 60.0;
        // Match seconds per second of measured time: the speed-up over real time.
        state.counters["realtime_x"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsIterationInvariantRate);
        state.counters["shot"] = [&] {
            int shot = 0;
            for (auto& r : f.game->players)
                shot += !r->alive();
            return shot;
        }();
    }
}
BENCHMARK(match)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
BENCHMARK_MAIN();
