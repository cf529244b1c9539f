// Red light, green light headless, on one core:
//   frame: one frame of play with one 0.02 s physics step (rules, eleven runners - on the
//          active ragdoll only on screen with something within reach, else kinematic -
//          animation, physics and visibility); budget < 2 ms. Nobody is shot, so the field
//          stays full. frame/0 is the field as it starts (lanes 2 m apart); frame/1 packs
//          the runners into lanes 0.9 m apart, so every one of them is on the ragdoll.
//   match: a whole 180 s match at 60 frames a second, the player standing at the start
//          until the time-out shoots everyone; budget: at least 100x faster than real time
//          (the "realtime_x" counter). match/random: the mode's random player in a whole run.
#include "bench/support/mode_bench.h"
#include "modes/redlight/game_controller.h"
#include "modes/redlight/player_controller.h"
#include "modes/redlight/redlight_mode.h"

namespace {

using namespace RedLightGreenLight;
using bench_support::BareMode;
using bench_support::RandomMatch;

struct Field : BareMode {
    GameController* game = GameController::I();
    Field() : BareMode([](eng::Scene& s) { BuildScene(s); }) { start(); }
    void start() {
        setUp();
        play();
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
            f.tick(0.02); // running, contacts settled
    };
    reset();
    // Before anyone reaches the line; a crowd is gathered again before it spreads out.
    const int64_t window = crowded ? 50 : 500;
    int64_t n = 0, active = 0;
    for (auto _ : state) {
        f.tick(0.02);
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
        while (f.phase() != Quorrel::ModeGameState::End && frames < 60 * 200) {
            f.tick();
            ++frames;
        }
        state.counters["seconds"] = frames / 60.0;
        // Match seconds per second of measured time: the speed-up over real time.
        state.counters["realtime_x"] =
            benchmark::Counter(frames / 60.0, benchmark::Counter::kIsIterationInvariantRate);
        int shot = 0;
        for (auto& r : f.game->players)
            shot += !r->alive();
        state.counters["shot"] = shot;
    }
}
BENCHMARK(match)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(RandomMatch, random, kSceneName)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
BENCHMARK_MAIN();
