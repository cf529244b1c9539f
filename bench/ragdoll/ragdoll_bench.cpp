// One frame with one 0.02 s physics step of running active puppets on a floor: animation,
// the puppets' drive and pin pass, the physics step and the rendered-pose mapping.
//   puppets/iterations/puppetIterations: 11 figures at the default 6 passes (a full
//   red-light field; budget < 2 ms on one core); 6 figures with the world at 128 passes
//   (the night brawl), as is and with the puppets' own joints bounded to 12 passes.
#include <benchmark/benchmark.h>

#include "engine/ragdoll/puppet_fixture.h" // tests/engine/ragdoll: shared with the tests

namespace {

using namespace ragdoll_test;

void stepPuppets(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    PuppetWorld w(static_cast<int>(state.range(1)));
    std::vector<Figure> figures;
    for (int i = 0; i < count; ++i) {
        figures.push_back(w.figure("Runner" + std::to_string(i), {(i % 4) * 1.5f, 0, (i / 4) * 1.5f}));
        if (state.range(2) > 0)
            figures.back().puppet->setSolverIterationCount(static_cast<int>(state.range(2)));
        figures.back().animator->play("Run", 0, 0.1f * static_cast<float>(i));
    }
    auto frame = [&] {
        for (const Figure& f : figures)
            f.root->setPosition(f.root->position() + f.root->forward() * 0.07f);
        w.step();
    };
    for (int i = 0; i < 50; ++i)
        frame(); // running: contacts and islands as in play
    for (auto _ : state)
        frame();
    int balanced = 0;
    for (const Figure& f : figures)
        balanced += f.balance->state() == BehaviourPuppet::State::Balanced;
    state.counters["bodies"] = static_cast<double>(count * PuppetMaster::kMuscleCount);
    state.counters["balanced"] = balanced;
}

BENCHMARK(stepPuppets)
    ->ArgNames({"puppets", "iterations", "puppetIterations"})
    ->Args({11, 6, 0})
    ->Args({6, 128, 0})
    ->Args({6, 128, 12})
    ->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
