// Frame cost of the tween manager: one update with 10,000 running tweens, half floats
// and half Vec3, none finishing during the run (endless yoyo loops).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/tween.h"

using namespace eng;

namespace {

// Halved into floats and vectors, so it has to be even for the number of tweens to match it.
constexpr int kTweens = 10000;

// The tweens hold pointers to these elements, so the vectors have their full size from the start
// and must not be resized while tweens run.
struct Field {
    std::vector<float> floats = std::vector<float>(kTweens / 2);
    std::vector<Vec3> vectors = std::vector<Vec3>(kTweens / 2);
};

void fill(TweenManager& tweens, Field& f, bool throughSetters) {
    for (int i = 0; i < kTweens / 2; ++i) {
        // Durations run from 1 s to 5.999 s (i = 4999), which spreads the turning points of the
        // loops over many frames.
        const TweenDef def{.duration = 1.0f + 0.001f * i,
                           .ease = i % 2 ? Ease::OutQuad : Ease::InOutSine,
                           .loops = -1,
                           .loopType = LoopType::Yoyo};
        float* x = &f.floats[i];
        Vec3* v = &f.vectors[i];
        // Both branches use the same end values and def, so the two benchmarks differ only in
        // reaching the value by pointer or by getter and setter.
        if (throughSetters) {
            tweens.to([x] { return *x; }, [x](float n) { *x = n; }, 10.0f, def);
            // The lambdas copy the pointer, since x and v themselves are gone after this pass of
            // the loop.
            tweens.to([v] { return *v; }, [v](const Vec3& n) { *v = n; }, Vec3(1, 2, 3), def);
        } else {
            tweens.to(x, 10.0f, def);
            tweens.to(v, Vec3(1, 2, 3), def);
        }
    }
}

void runUpdates(benchmark::State& state, bool throughSetters) {
    TweenManager tweens(kTweens);
    Field field;
    fill(tweens, field, throughSetters);
    tweens.update(0.016f, 0.016f); // starts them: start values read once
    for (auto _ : state) {
        tweens.update(0.016f, 0.016f);
        // Nothing here reads the values back; this keeps the compiler from dropping the writes.
        benchmark::DoNotOptimize(field.floats.data());
        benchmark::DoNotOptimize(field.vectors.data());
    }
    // Shows 10000 while every tween is still running; a lower figure would mean the time covers
    // less work.
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}

void BM_Update10kTweens(benchmark::State& state) {
    runUpdates(state, false);
}
void BM_Update10kTweensThroughSetters(benchmark::State& state) {
    runUpdates(state, true);
}

// Creating and finishing tweens every frame reuses pool slots (no growth).
void BM_CreateAndFinish1kPerFrame(benchmark::State& state) {
    TweenManager tweens(kTweens);
    std::vector<float> values(1000);
    for (auto _ : state) {
        for (float& v : values)
            tweens.to(&v, 1.0f, {.duration = 0});
        // With a duration of 0 this one update finishes all 1000, so their slots are free for the
        // next frame.
        tweens.update(0.016f, 0.016f);
    }
}

} // namespace

BENCHMARK(BM_Update10kTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update10kTweensThroughSetters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateAndFinish1kPerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
