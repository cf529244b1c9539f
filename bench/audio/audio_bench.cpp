// Start-up and per-frame cost of audio: synthesizing the whole sound set, one device
// buffer mixed with many voices, and a headless frame with many sources in the scene.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"

using namespace eng;

namespace {

// The clip collection is created and destroyed inside the loop, so each pass synthesizes from
// nothing and the teardown is timed too.
void BM_SynthesizeSoundSet(benchmark::State& state) {
    for (auto _ : state) {
        AudioClips clips;
        addSoundSet(clips);
        benchmark::DoNotOptimize(clips.size());
    }
}
BENCHMARK(BM_SynthesizeSoundSet)->Unit(benchmark::kMillisecond);

void BM_MixBuffer(benchmark::State& state) {
    AudioClips clips;
    addSoundSet(clips);
    AudioMixer mixer;
    const auto names = soundSetNames();
    // Voices cycle through the sound set, and looping keeps them from running out during the
    // measurement. One in three plays at pitch 1.0: with 8 voices, numbers 0, 3 and 6 do, and the
    // other five play at 1.1.
    for (int i = 0; i < state.range(0); ++i) {
        const AudioVoice v = mixer.acquire();
        mixer.configure(v, {.clip = clips.find(names[static_cast<size_t>(i) % names.size()]),
                            .gain = 0.1f,
                            .pan = 0.3f,
                            .pitch = i % 3 == 0 ? 1.0f : 1.1f,
                            .loop = true});
        mixer.start(v);
    }
    // Two floats for each of the 1024 frames mixed per pass.
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // Items are frames, not floats, so the reported rate compares directly with a sample rate.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameWithSources(benchmark::State& state) {
    Engine engine;
    AudioSystem audio(engine, {.backend = AudioBackend::Null});
    SceneRegistry::global().add("AudioBench", 0, [](Scene&) {});
    Scene* scene = engine.scenes().loadImmediate("AudioBench");
    AudioClips clips;
    addSoundSet(clips);
    const ClipRef music = clips.find("music_loop");
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = scene->create("Source")->add<AudioSource>();
        // Lays the sources out in rows of ten on the ground plane: source 37 stands at x 7, z 3.
        s->object()->setPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
        s->clip = music;
        s->loop = true;
        s->spatialBlend = 0.8f;
        s->play();
    }
    for (auto _ : state)
        engine.tick(1.0 / 60.0);
}
BENCHMARK(BM_HeadlessFrameWithSources)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
