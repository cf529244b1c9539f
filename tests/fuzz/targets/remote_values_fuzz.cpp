// The remote configuration server's answer: read into values, the game's own keys taken
// from them and stored, the mode order applied, the derived-event rules parsed.
#include "data/remote/game_remote_config.h"
#include "data/store/memory_store.h"
#include "data/tables/sort_string.h"
#include "framework/analytics/custom_rule_event.h"
#include "fuzz/fuzz_target.h"
#include "platform/cloud/remote_fetch.h"

QUORREL_FUZZ_TARGET(remote_values) {
    fuzz::quietLog();
    // The input becomes the body of a successful answer with status 200, so the run exercises the
    // reading of the body and not the handling of failed requests.
    eng::WebResult answer;
    answer.ok = true;
    answer.httpStatus = 200;
    answer.body.assign(reinterpret_cast<const char*>(data), size);
    const platform::FetchOutcome outcome = platform::readFetchAnswer(answer, 1'700'000'000);
    if (outcome.info.status != platform::LastFetchStatus::Success) {
        FUZZ_CHECK(!outcome.problem.empty());
        return 0;
    }
    // These values are static and outlive a run; without the reset, one input could affect the
    // next.
    GameRemoteConfig::ResetToDefaults();
    MemoryStore store;
    GameRemoteConfig::UpdateGameParams(outcome.values, store);
    // Reset again so that what LoadSave brings back comes from the store and not from the update
    // just made.
    GameRemoteConfig::ResetToDefaults();
    GameRemoteConfig::LoadSave(store);
    GamePlayConfigs table = GamePlayConfigs::BuiltIn();
    const size_t rows = table.Items.size();
    ParseConfigSortMode(table, GameRemoteConfig::ModeSort);
    // Sorting may move rows but not add or drop them.
    FUZZ_CHECK(table.Items.size() == rows);
    FUZZ_CHECK(GameRemoteConfig::BackToMain == static_cast<int>(GameRemoteConfig::BackToMain));
    // Every value is tried as rule text, whatever its key.
    for (const auto& [key, value] : outcome.values)
        (void)Orvane::Analytics::CustomRuleEvent::ParseRules(value);
    return 0;
}
