// The glass bridge headless, on one core:
//   frame: one frame of play (rules, sixteen contestants jumping along the bridge with their
//          animation, the queue, the clock, the UI); budget <= 1 ms. Every panel holds, so
//          nobody drops out, and the field is put back on the bridge every second.
//   match: a whole match at 60 frames a second, the longest one: the player jumps onto the
//          first panel at once and stands there until the 30 s time-out breaks the bridge;
//          budget: at least 100x faster than real time (the "realtime_x" counter).
//          match/random: the mode's random player in a whole run.
#include "bench/support/mode_bench.h"
#include "modes/glassbridge/game_controller.h"
#include "modes/glassbridge/glass_item.h"
#include "modes/glassbridge/glassbridge_mode.h"
#include "modes/glassbridge/player_controller.h"

namespace {

using namespace GlassBridge;
using bench_support::BareMatch;
using bench_support::BareMode;
using bench_support::RandomMatch;

struct Bridge : BareMode {
    GameController* game = GameController::I();
    bool jumped = false; // the player's one jump of the whole match
    Bridge() : BareMode([](eng::Scene& s) { BuildScene(s); }) {
        setUp();
        play();
    }
    // Everyone on a panel of its own, all of them jumping on.
    void crowd() {
        setUp();
        play();
        for (auto& p : game->panels)
            p->isBreak = false;
        game->CRStartGame();
        std::vector<PlayerController*> all{game->player.get()};
        for (auto& b : game->aiCharacters)
            all.push_back(b.get());
        int k = 0;
        for (PlayerController* c : all) {
            const eng::Vec3 at = game->panels[static_cast<size_t>(k)]->object()->position();
            c->ReviveAt(at, k, LandOf(k));
            if (c != game->player.get()) c->startRoutine(c->CRAIJump());
            k = (k + 1) % kPanelCount;
        }
    }
};

void frame(benchmark::State& state) {
    Bridge b;
    b.crowd();
    int64_t n = 0, onBridge = 0;
    for (auto _ : state) {
        b.tick();
        if (++n % 60 == 0) {
            state.PauseTiming();
            b.crowd();
            state.ResumeTiming();
        }
        for (auto& c : b.game->aiCharacters)
            onBridge += c->land != Land::Start && !c->finished;
    }
    state.counters["contestants"] = static_cast<double>(b.game->aiCharacters.size() + 1);
    state.counters["botsOnBridge"] = n ? static_cast<double>(onBridge) / static_cast<double>(n) : 0;
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);

void match(benchmark::State& state) {
    BareMatch<Bridge>(state, 60 * 60, [](Bridge& b) {
        PlayerController* p = b.game->player.get();
        if (!b.jumped && p && p->isGrounding)
            b.jumped = !b.game->panels[0]->isBreak ? p->JumpRight() : p->JumpLeft();
    });
}
BENCHMARK(match)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RandomMatch, random, kSceneName)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
BENCHMARK_MAIN();
