// The hunt headless, on one core:
//   frame: one frame of the hunt at 60 frames a second: the player steering at the nearest
//          of ten wandering runners and firing whenever one is in range, the arena's rules,
//          animation, physics and visibility; budget: 1 ms. The hunt is set up again every
//          4 s, so it never runs out of runners.
//   match: whole matches of the mode's random player in a whole run at 60 frames a second;
//          budget: at least 100x faster than real time (the "realtime_x" counter).
#include "bench/support/mode_bench.h"
#include "engine/ui/joystick.h"
#include "gameplay/arena/aim_math.h"
#include "modes/missionshooter/game_controller.h"
#include "modes/missionshooter/missionshooter_mode.h"

namespace {

using bench_support::BareMode;
using bench_support::RandomMatch;

void frame(benchmark::State& state) {
    BareMode m([](eng::Scene& s) { MissionShooter::BuildScene(s, {.totalRunners = 10}); });
    Quorrel::Arena::ArenaController* arena = MissionShooter::GameController::I()->arena.get();
    auto steer = [&] {
        const Quorrel::Arena::Fighter* p = arena->playerController.get();
        const Quorrel::Arena::Fighter* t = arena->FindNearbyEnemy(p->Body()->position());
        const eng::Vec3 d = t ? Quorrel::Arena::SafeNormalize(
                                    Quorrel::Arena::Flat(t->Body()->position() - p->Body()->position()))
                              : eng::Vec3(0);
        arena->joystick->setExternal(d.x, d.z);
    };
    int64_t n = 0, alive = 0;
    bench_support::PlayFrames(
        state, m,
        [&] {
            steer();
            alive += arena->enemiesAlive;
            return ++n % 240 == 0 || m.phase() != Quorrel::ModeGameState::Play;
        },
        [&] {
            for (int i = 0; i < 30; ++i) { // the hunt under way
                steer();
                m.tick();
            }
        });
    state.counters["runnersAlive"] = n ? static_cast<double>(alive) / static_cast<double>(n) : 0;
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RandomMatch, random, MissionShooter::kSceneName)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

} // namespace
BENCHMARK_MAIN();
