// The player record as stored: whatever it holds, reading never fails badly, and what was
// read writes back into text that reads again as the same record.
#include "data/record/user_data.h"
#include "data/store/memory_store.h"
#include "fuzz/fuzz_target.h"

namespace {

GamePlayConfigs modes() {
    GamePlayConfigs t;
    for (int m = 0; m < 15; ++m)
        t.Items.push_back({.modeName = static_cast<ModeName>(m), .isReady = m % 3 != 2, .requireBadge = m});
    return t;
}

} // namespace

QUORREL_FUZZ_TARGET(user_record) {
    fuzz::quietLog();
    static const GamePlayConfigs kModes = modes();
    static const Data::SkinConfigs kSkins = Data::SkinConfigs::BuiltIn();
    const std::string_view text = fuzz::text(data, size);
    bool faulty = false;
    std::optional<UserData> record = UserData::FromJSonString(text, &faulty);
    if (record) {
        const std::string written = record->ToJSonString();
        bool again = false;
        const std::optional<UserData> back = UserData::FromJSonString(written, &again);
        FUZZ_CHECK(back && !again);
        FUZZ_CHECK(back->ToJSonString() == written);
    }
    // As at start-up: loaded from the store (a broken text kept aside once), merged with
    // the tables, saved.
    MemoryStore store;
    store.setString(UserData::kSaveKey, std::string(text));
    for (int start = 0; start < 2; ++start) {
        UserData d = UserData::LoadOrNew(store);
        d.SetSaveHandler([&] { d.SaveData(store, UserData::kSaveKey); });
        d.LoadMore(kModes, kSkins);
        FUZZ_CHECK(d.money() >= 0);
    }
    FUZZ_CHECK(!store.hasKey(std::string(UserData::kSaveKey) + ".broken-2"));
    return 0;
}
