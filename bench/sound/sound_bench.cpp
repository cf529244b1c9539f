// Per-frame cost of the sound player: a headless frame in which N effects start from the
// pool (the pool has grown to its size before timing, so no source is made while timed),
// with the music manager's three tracks playing.
#include <benchmark/benchmark.h>

#include "data/store/memory_store.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "shell/sound/audio_manager.h"
#include "shell/sound/sound_controller.h"
#include "shell/sound/sound_set.h"

namespace {

using namespace Quorrel;

void BM_FrameStartingEffects(benchmark::State& state) {
    eng::Engine engine;
    eng::AudioSystem audio(engine, {.backend = eng::AudioBackend::Null});
    eng::SceneRegistry::global().add("SoundBench", 0, [](eng::Scene&) {});
    eng::Scene* scene = engine.scenes().loadImmediate("SoundBench");
    eng::AudioClips clips;
    AddSoundSet(clips);
    MemoryStore store;
    AudioManager* manager = BuildAudioManager(*scene, {}, clips);
    SoundController* controller = BuildSoundController(*scene, &store);
    manager->Init();
    manager->PlayClockSFX(false);
    manager->PlayTimeCountdownSFX(10);
    const SoundInfo hits[] = {
        {clips.find("thud"), 1}, {clips.find("slap"), 0.8f}, {clips.find("marble_hit"), 1}};
    const auto n = static_cast<int>(state.range(0));
    auto frame = [&] {
        for (int i = 0; i < n; ++i)
            controller->PlaySoundEffect(hits[i % 3], {static_cast<float>(i), 0, 2}, i % 2 ? 0.8f : 0.0f);
        engine.tick(1.0 / 60.0);
    };
    for (int i = 0; i < 120; ++i)
        frame(); // grow the pool to what n per frame needs
    const size_t pool = controller->_audioSources.size();
    for (auto _ : state)
        frame();
    state.counters["pool"] = static_cast<double>(controller->_audioSources.size());
    if (controller->_audioSources.size() != pool) state.SkipWithError("the pool grew while timed");
}
BENCHMARK(BM_FrameStartingEffects)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
