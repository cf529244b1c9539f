// Navigation costs: building the 40 m test arena, one fixed step of a crowd, one path.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/nav/arena_fixture.h"
#include "engine/nav/nav_agents.h"

namespace {

void BM_BuildArena40m(benchmark::State& state) {
    const eng::NavGeometry geometry = navtest::arenaGeometry();
    for (auto _ : state) {
        // A fresh mesh each pass keeps every build starting from empty; its construction and
        // destruction are timed too, while the geometry above is made once, untimed.
        eng::NavMesh mesh;
        benchmark::DoNotOptimize(mesh.build(geometry));
    }
}
BENCHMARK(BM_BuildArena40m)->Unit(benchmark::kMillisecond);

// Agents walking between random points; each iteration is one 0.02 s step.
void BM_AgentsStep(benchmark::State& state) {
    eng::NavMesh mesh;
    mesh.build(navtest::arenaGeometry());
    eng::NavAgents agents(mesh);
    std::mt19937 rng(3);
    // The upper bound stays short of 1, so a draw cannot round up to 1.0f.
    std::uniform_real_distribution<float> u(0.0f, 0.999f);
    auto draw = [&] { return u(rng); };
    std::vector<eng::NavAgent> list;
    for (int i = 0; i < state.range(0); ++i)
        list.push_back(agents.create({.position = *mesh.randomPoint(draw)}));
    for (auto _ : state) {
        // Choosing new targets is inside the timed loop, so an iteration's cost includes the
        // destination requests of agents without a path, not just the update.
        for (eng::NavAgent a : list)
            if (!agents.hasPath(a)) agents.setDestination(a, *mesh.randomPoint(draw));
        agents.update(0.02f);
    }
}
BENCHMARK(BM_AgentsStep)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_FindPathAcrossArena(benchmark::State& state) {
    eng::NavMesh mesh;
    mesh.build(navtest::arenaGeometry());
    // The ends lie 36 m apart on both x and z, about 51 m in a straight line.
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.findPath({-18, 0, -18}, {18, 0, 18}));
}
BENCHMARK(BM_FindPathAcrossArena)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
