// One save of a full player record: every mode, skin and outfit of the shipped tables,
// serialised and written to the record store. Budget: under 2 ms median.
#include <benchmark/benchmark.h>

#include "data/record/user_data.h"
#include "data/store/memory_store.h"

#ifdef QUORREL_HAVE_PREFS
#include <filesystem>
#include <unistd.h>

#include "data/store/prefs_store.h"
#include "engine/core/prefs.h"
#endif

namespace {

UserData fullRecord() {
    const std::string assets = QUORREL_SOURCE_DIR "/assets";
    UserData d;
    d.LoadMore(GamePlayConfigs::Load(assets), Data::SkinConfigs::Load(assets));
    for (GamePlayUnlock& u : d.gamePlayUnlocks)
        u.countWin = 37, u.isUnlocked = true;
    for (SkinUnlock& u : d.skinUnlocks)
        u.isUnlocked = true;
    d.setCharactersUnlocked({1, 2, 3, 4, 5, 6, 7, 8});
    d.setMoney(123456);
    d.setCountWin(44);
    return d;
}

void SaveFullRecord(benchmark::State& state) {
    UserData d = fullRecord();
    MemoryStore store;
    for (auto _ : state) {
        d.SaveData(store, UserData::kSaveKey);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(store.getString(UserData::kSaveKey, "").size());
}
BENCHMARK(SaveFullRecord)->Unit(benchmark::kMicrosecond);

void LoadFullRecord(benchmark::State& state) {
    MemoryStore store;
    fullRecord().SaveData(store, UserData::kSaveKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(UserData::LoadData(store, UserData::kSaveKey));
}
BENCHMARK(LoadFullRecord)->Unit(benchmark::kMicrosecond);

#ifdef QUORREL_HAVE_PREFS
// The same save into the durable preferences store on disk (each set is durable on return).
void SaveFullRecordToPrefs(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / fmt::format("quorrel_bench_{}.db", getpid())).string();
    {
        eng::Prefs prefs(path);
        PrefsStore store(prefs);
        UserData d = fullRecord();
        for (auto _ : state)
            d.SaveData(store, UserData::kSaveKey);
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix);
}
BENCHMARK(SaveFullRecordToPrefs)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();
