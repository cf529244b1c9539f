// The night killing headless, on one core:
//   frame: one frame of the brawl with one 0.02 s physics step at the raised solver
//          iterations: the player and five opponents on the active ragdoll, most of them
//          armed and fighting at close quarters (the player steering at the nearest), the
//          seven props, the light cycle, the darkness, animation and visibility; budget:
//          3 ms. The night is set up again every 4 s, so the fight never thins out.
//   night: whole nights from the tap to the result at 60 frames a second, the player
//          unhurt by blows so every night runs its 45 s to the morning; budget: at least
//          50x faster than real time (the "realtime_x" counter).
#include <chrono>

#include "bench/support/mode_bench.h"
#include "engine/ui/joystick.h"
#include "gameplay/arena/aim_math.h"
#include "modes/nightkilling/game_controller.h"
#include "modes/nightkilling/nightkilling_mode.h"
#include "modes/nightkilling/player_controller.h"

namespace {

using bench_support::BareMode;

constexpr int kOpponents = 5;

void frame(benchmark::State& state) {
    BareMode m([](eng::Scene& s) { NightKilling::BuildScene(s, {.opponents = kOpponents}); });
    auto* game = NightKilling::GameController::I();
    Quorrel::Arena::ArenaController* arena = game->arena.get();
    auto steer = [&] {
        const Quorrel::Arena::Fighter* p = arena->playerController.get();
        const Quorrel::Arena::Fighter* t = arena->FindNearbyEnemy(p->Body()->position());
        const eng::Vec3 d = t ? Quorrel::Arena::SafeNormalize(
                                    Quorrel::Arena::Flat(t->Body()->position() - p->Body()->position()))
                              : eng::Vec3(0);
        arena->joystick->setExternal(d.x, d.z);
    };
    auto start = [&] {
        m.setUp();
        m.play();
        for (int i = 0; i < 150; ++i) { // the opponents arm themselves and close in
            steer();
            m.tick(0.02);
        }
    };
    start();
    int64_t n = 0, onRagdoll = 0, fighters = 0, armed = 0;
    for (auto _ : state) {
        steer();
        m.tick(0.02);
        for (const auto& e : arena->enemies) {
            onRagdoll += e->character->Puppet()->mode() == Quorrel::PuppetMode::Active;
            armed += static_cast<NightKilling::PlayerController*>(e.get())->currentProp() != nullptr;
        }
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
    state.counters["armedOpponents"] = n ? static_cast<double>(armed) / static_cast<double>(n) : 0;
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);

void night(benchmark::State& state) {
    BareMode m([](eng::Scene& s) { NightKilling::BuildScene(s); });
    auto* game = NightKilling::GameController::I();
    double simulated = 0, measured = 0;
    for (auto _ : state) {
        m.setUp();
        m.tick();
        m.play();
        game->player()->health = game->player()->curHealth = 1e9f; // lives to the morning
        const auto from = std::chrono::steady_clock::now();
        int frames = 0;
        while (m.phase() == Quorrel::ModeGameState::Play) {
            m.tick();
            ++frames;
        }
        measured += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        simulated += frames / 60.0;
    }
    state.counters["realtime_x"] = measured > 0 ? simulated / measured : 0;
    state.counters["seconds"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(night)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
BENCHMARK_MAIN();
