// The final round headless, on one core:
//   frame: one frame of the duel with one 0.02 s physics step: the player and three
//          opponents, all on the active ragdoll, fighting at close quarters (the player
//          steering at the nearest, everyone striking), the arena's rules, animation,
//          physics and visibility; budget: 2 ms. The duel is set up again every 4 s, so it
//          never runs out of opponents.
//   match: whole matches of the mode's random player in a whole run at 60 frames a second;
//          budget: at least 100x faster than real time (the "realtime_x" counter).
#include "bench/support/mode_bench.h"
#include "engine/ui/joystick.h"
#include "gameplay/arena/aim_math.h"
#include "modes/finalround/finalround_mode.h"
#include "modes/finalround/game_controller.h"

namespace {

using bench_support::BareMode;
using bench_support::RandomMatch;

void frame(benchmark::State& state) {
    BareMode m([](eng::Scene& s) { FinalRound::BuildScene(s, {.totalEnemies = 3}); });
    auto* game = FinalRound::GameController::I();
    Quorrel::Arena::ArenaController* arena = game->arena.get();
    auto start = [&] {
        m.setUp();
        m.play();
        for (auto& e : arena->enemies) // into the thick of it
            e->botState = Quorrel::Arena::BotState::Attack;
    };
    auto steer = [&] {
        const Quorrel::Arena::Fighter* p = arena->playerController.get();
        const Quorrel::Arena::Fighter* t = arena->FindNearbyEnemy(p->Body()->position());
        const eng::Vec3 d = t ? Quorrel::Arena::SafeNormalize(
                                    Quorrel::Arena::Flat(t->Body()->position() - p->Body()->position()))
                              : eng::Vec3(0);
        arena->joystick->setExternal(d.x, d.z);
    };
    start();
    for (int i = 0; i < 100; ++i) { // closing in: the fight is on
        steer();
        m.tick(0.02);
    }
    int64_t n = 0, onRagdoll = 0, fighters = 0;
    for (auto _ : state) {
        steer();
        m.tick(0.02);
        for (const auto& e : arena->enemies)
            onRagdoll += e->character->Puppet()->mode() == Quorrel::PuppetMode::Active;
        onRagdoll += arena->playerController->character->Puppet()->mode() == Quorrel::PuppetMode::Active;
        fighters += static_cast<int64_t>(arena->enemies.size()) + 1;
        if (++n % 200 == 0 || m.phase() != Quorrel::ModeGameState::Play) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
    }
    state.counters["onRagdoll"] =
        fighters ? static_cast<double>(onRagdoll) / static_cast<double>(fighters) : 0;
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RandomMatch, random, FinalRound::kSceneName)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
BENCHMARK_MAIN();
