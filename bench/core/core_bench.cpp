// Frame cost of the engine's core: routines and tweens in flight, and object lookup.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object_path.h"
#include "engine/core/tween.h"

using namespace eng;

namespace {

// An empty component that gives the routines an object to run on.
struct Owner : ComponentOf<Owner> {};

// Resumes once per frame and never finishes; the counter must outlive the routine.
Routine ticking(int* counter) {
    for (;;) {
        co_await wait::nextFrame();
        ++*counter;
    }
}

// The idle case: at 60 frames a second it wakes about once in 60,000 frames, so it shows what a
// waiting routine costs.
Routine sleeping() {
    for (;;)
        co_await wait::seconds(1000.0);
}

// The budget case: one frame with 10,000 running routines and 10,000 running tweens.
void BM_FrameWith10kRoutinesAnd10kTweens(benchmark::State& state) {
    Engine engine;
    SceneRegistry::global().add("Bench", 0, [](Scene&) {});
    Scene* scene = engine.scenes().loadImmediate("Bench");
    int counter = 0;
    for (int i = 0; i < 100; ++i) {
        Owner* o = scene->create("owner" + std::to_string(i))->add<Owner>();
        // Odd k ticks and even k sleeps, so 100 owners with 100 routines each give 5,000 of both
        // kinds.
        for (int k = 0; k < 100; ++k)
            o->startRoutine(k % 2 ? ticking(&counter) : sleeping());
    }
    // Sized once and never grown, because the tweens keep pointers to the elements and a
    // reallocation would leave them dangling.
    std::vector<float> floats(5000);
    std::vector<Vec3> vecs(5000);
    for (size_t i = 0; i < floats.size(); ++i) {
        // Endless yoyo loops keep all 10,000 tweens, half on floats and half on vectors, running
        // however many frames are timed.
        engine.tweens().to(&floats[i], 1.0f,
                           TweenDef{.duration = 2, .loops = -1, .loopType = LoopType::Yoyo});
        engine.tweens().to(&vecs[i], Vec3(1, 2, 3),
                           TweenDef{.duration = 3, .loops = -1, .loopType = LoopType::Yoyo});
    }
    for (auto _ : state)
        engine.tick(1.0 / 60.0);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameWith10kRoutinesAnd10kTweens)->Unit(benchmark::kMicrosecond);

// A UI-like tree: 20 screens of 6 levels; the lookup skips levels as the driver's do.
void BM_FindByPath(benchmark::State& state) {
    Engine engine;
    SceneRegistry::global().add("BenchTree", 0, [](Scene& s) {
        for (int screen = 0; screen < 20; ++screen) {
            SceneObject* root = s.create("Screen" + std::to_string(screen));
            for (int a = 0; a < 5; ++a) {
                SceneObject* pa = root->createChild("Panel" + std::to_string(a));
                for (int b = 0; b < 5; ++b) {
                    SceneObject* pb = pa->createChild("Group" + std::to_string(b));
                    for (int c = 0; c < 4; ++c)
                        pb->createChild("button" + std::to_string(c));
                }
            }
        }
    });
    Scene* scene = engine.scenes().loadImmediate("BenchTree");
    SceneObject* root = scene->findRoot("Screen19");
    // The path leaves out the Group level, so the search has to look deeper than direct children,
    // among the 130 objects below Screen19. It is split before the loop, which therefore times the
    // lookup alone.
    const auto names = splitPath("Panel4/button3");
    for (auto _ : state)
        benchmark::DoNotOptimize(findBelow(*root, names));
}
BENCHMARK(BM_FindByPath)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
