// One physics step of active-ragdoll stand-ins on a floor: the cost of the brawl modes.
//   puppets/iterations/bodyIterations: 11 figures at the default 6 passes (budget: < 2 ms
//   per step on one core); 6 figures at 128 passes for everything; 6 figures at 6 passes
//   with 128 only for the bodies' joints (the per-body override).
#include <benchmark/benchmark.h>

#include "engine/physics/puppet_scenario.h" // tests/engine/physics: shared with the tests

namespace {

using namespace eng;

void stepPuppets(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int iterations = static_cast<int>(state.range(1));
    const int bodyIterations = static_cast<int>(state.range(2));
    Engine engine;
    PhysicsWorld physics(engine, PhysicsWorldDef{.solverIterations = iterations});
    SceneRegistry::global().add("PhysicsBench", 0, [](Scene&) {});
    Scene* scene = engine.scenes().loadImmediate("PhysicsBench");
    physics_scenario::PuppetScene puppets;
    puppets.build(*scene, count, bodyIterations);
    // Settle onto the floor first: contacts and islands as in play.
    for (int i = 0; i < 100; ++i) {
        puppets.animate(physics.stepCount());
        physics.step(0.02f);
    }
    for (auto _ : state) {
        puppets.animate(physics.stepCount());
        physics.step(0.02f);
    }
    state.counters["bodies"] = static_cast<double>(count * 12);
}

BENCHMARK(stepPuppets)
    ->ArgNames({"puppets", "iterations", "bodyIterations"})
    ->Args({11, 6, 0})
    ->Args({6, 128, 0})
    ->Args({6, 6, 128})
    ->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
