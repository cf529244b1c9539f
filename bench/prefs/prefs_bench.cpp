// Preferences store costs: a durable write of a 4 KB record (the player record is saved
// on every change; budget: under 2 ms median) and reads. The store lives in a fresh folder
// under $QUORREL_BENCH_DIR, else $TMPDIR, else /tmp: point it at the file system you mean
// to measure, since the write is dominated by its fsync.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace {

class StoreFolder {
  public:
    StoreFolder() {
        const char* base = std::getenv("QUORREL_BENCH_DIR");
        if (!base || !*base) base = std::getenv("TMPDIR");
        std::string templ = std::string(base && *base ? base : "/tmp") + "/quorrel-bench-XXXXXX";
        if (::mkdtemp(templ.data())) path_ = templ;
    }
    ~StoreFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string store() const { return path_ + "/prefs.sqlite"; }

  private:
    std::string path_;
};

std::string record(char fill) {
    return std::string(4096, fill);
}

void BM_SetString4K(benchmark::State& state) {
    StoreFolder dir;
    eng::Prefs prefs(dir.store());
    const std::string a = record('a'), b = record('b');
    bool flip = false;
    // Each write timed too: the aggregate median is of repetition means, while the budget
    // is about single writes, and checkpoints show up only in the tail.
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
        flip = !flip;
        const auto t0 = std::chrono::steady_clock::now();
        if (!prefs.setString("Save Game", flip ? a : b)) state.SkipWithError("write failed");
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["p50_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_SetString4K)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_SetInt(benchmark::State& state) {
    StoreFolder dir;
    eng::Prefs prefs(dir.store());
    int i = 0;
    for (auto _ : state)
        prefs.setInt("IsMusicOn", ++i & 1);
}
BENCHMARK(BM_SetInt)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_GetString4K(benchmark::State& state) {
    StoreFolder dir;
    eng::Prefs prefs(dir.store());
    prefs.setString("Save Game", record('r'));
    for (int i = 0; i < 30; ++i)
        prefs.setInt("key" + std::to_string(i), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(prefs.getString("Save Game"));
}
BENCHMARK(BM_GetString4K)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
    StoreFolder dir;
    eng::Prefs prefs(dir.store());
    prefs.setInt("IsMusicOn", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(prefs.getInt("IsMusicOn", 1));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
