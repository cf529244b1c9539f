// Red light, green light headless, on one core:
//   frame: one frame of play with one 0.02 s physics step (rules, eleven runners - on the
//          active ragdoll only on screen with something within reach, else kinematic -
//          animation, physics and visibility); budget < 2 ms. Nobody is shot, so the field
//          stays full. frame/0 is the field as it starts (lanes 2 m apart); frame/1 packs
//          the runners into lanes 0.9 m apart, so every one of them is on the ragdoll.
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
    const bool crowded = state.range(0) == 1;
    auto reset = [&] {
        f.start();
        float x = -4.5f;
        for (auto& r : f.game->players) {
            r->neverDie = true;
            if (!crowded) continue;
            Quorrel::Character* c = r->character();
            c->Respawn({x, 0, -2}, c->object()->rotation());
            x += 0.9f;
        }
        for (int i = 0; i < (crowded ? 10 : 60); ++i)
            f.engine.tick(0.02); // running, contacts settled
    };
    reset();
    // Before anyone reaches the line; a crowd is gathered again before it spreads out.
    const int64_t window = crowded ? 50 : 500;
    int64_t n = 0, active = 0;
    for (auto _ : state) {
        f.engine.tick(0.02);
        for (auto& r : f.game->players)
            active += r->character()->Puppet()->mode() == Quorrel::PuppetMode::Active;
        if (++n % window == 0) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
    }
    state.counters["runners"] = static_cast<double>(f.game->players.size());
    state.counters["onRagdoll"] =
        n ? static_cast<double>(active) / static_cast<double>(n) : 0; // a frame's average
}
BENCHMARK(frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
        state.counters["realtime_x"] =
            benchmark::Counter(frames / 60.0, benchmark::Counter::kIsIterationInvariantRate);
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
