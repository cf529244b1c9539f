#pragma once
// What every mode's benchmarks share. A mode has two:
//   frame: one frame of play (the mode's rules, physics, animation, visibility), on its
//          scene alone (BareMode) or in a whole run (testing_support::ModeRun);
//   match: whole matches, from tap to play to the result, played by the mode's own random
//          player in a whole headless run at 60 frames a second (RandomMatch); the
//          "realtime_x" counter is match seconds per second of measured time.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_world.h"
#include "modes/support/fake_mode_services.h"
#include "shell/mode/mode_contract.h"

namespace bench_support {

// A mode's scene on an engine of its own with no shell around it: physics, the render world
// (visibility works headless), the authored skins through fake services, a fixed seed.
class BareMode {
  public:
    explicit BareMode(const eng::SceneBuilder& build, uint64_t seed = 7);

    eng::Engine engine;
    eng::PhysicsWorld physics{engine};
    eng::RenderWorld render{engine};
    testing_support::FakeModeServices services;
    Quorrel::ModeControllerBase* controller = nullptr;

    // The shell's set-up and tap to play, as the shell raises them.
    void setUp();
    void play();
    Quorrel::ModeGameState phase() const { return controller->Phase(); }
    void tick(double dt = 1.0 / 60.0) { engine.tick(dt); }
};

// One frame of play an iteration on a mode's scene alone. A game starts with the shell's
// set-up, the tap to play and begin() (the player's opening move); after each frame
// afterFrame() plays the player's part and says whether the game is done, and then a new
// one starts, untimed.
template <typename AfterFrame, typename Begin>
void PlayFrames(benchmark::State& state, BareMode& m, AfterFrame&& afterFrame, Begin&& begin) {
    const auto start = [&] {
        m.setUp();
        m.play();
        begin();
    };
    start();
    for (auto _ : state) {
        m.tick();
        if (afterFrame()) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
    }
}
template <typename AfterFrame>
void PlayFrames(benchmark::State& state, BareMode& m, AfterFrame&& afterFrame) {
    PlayFrames(state, m, afterFrame, [] {});
}

// Whole matches on a mode's scene alone at 60 frames a second: each iteration makes a fresh
// M (a BareMode that has tapped to play; untimed) and ticks it until the End phase or
// maxFrames, calling afterFrame(m) after each frame (a scripted player). Counters as
// RandomMatch's.
template <typename M, typename AfterFrame>
void BareMatch(benchmark::State& state, int maxFrames, AfterFrame&& afterFrame) {
    for (auto _ : state) {
        state.PauseTiming();
        M m;
        state.ResumeTiming();
        int frames = 0;
        while (m.phase() != Quorrel::ModeGameState::End && frames < maxFrames) {
            m.tick();
            ++frames;
            afterFrame(m);
        }
        state.counters["seconds"] = frames / 60.0;
        // Match seconds per second of measured time: the speed-up over real time.
        state.counters["realtime_x"] =
            benchmark::Counter(frames / 60.0, benchmark::Counter::kIsIterationInvariantRate);
    }
}

// Whole matches of the registered mode of that scene (see above). At most maxSeconds of play
// a match; "seconds" is the last match's length.
void RandomMatch(benchmark::State& state, const std::string& scene, double maxSeconds = 600);

} // namespace bench_support
