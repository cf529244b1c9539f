/*
 * Holds the default game record in memory and converts it to and from the JSON text that the save
 * manager keeps. Changes set DataChanged, and SaveImmediate also asks for a write at once. The
 * unlock calls share skin(), which adds a locked entry for an unknown id.
 */
#include "shell/game/game_data.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "framework/core/save_game_manager.h"

namespace Orvane {

void GameData::SetCoin(int32_t coin) {
    data.Coin = coin;
    DataChanged = true;
}

void GameData::onDestroy() {
    SaveGameManager::I().Unregister(this);
}

void GameData::SaveImmediate() {
    DataChanged = true;
    SaveGameManager::I().Save(true, true, true);
}

// The reference points into the vector, so a later call that appends an entry can invalidate it.
UnlockInfo& GameData::skin(int32_t id) {
    for (UnlockInfo& u : data.SkinUnlocks)
        if (u.Id == id) return u;
    data.SkinUnlocks.push_back({.Id = id, .IsUnlocked = false, .AdsCount = 0});
    return data.SkinUnlocks.back();
}

bool GameData::UnlockSkin(int32_t id) {
    UnlockInfo& u = skin(id);
    if (u.IsUnlocked) return false;
    u.IsUnlocked = true;
    SaveImmediate();
    return true;
}

bool GameData::UnlockSkinAds(int32_t id) {
    UnlockInfo& u = skin(id);
    if (u.IsUnlocked) return false;
    // This only counts: a locked skin at 0 goes to 1 and stays locked until UnlockSkin is called.
    ++u.AdsCount;
    SaveImmediate();
    return true;
}

std::string GameData::GetData() const {
    eng::Json skins = eng::Json::array();
    for (const UnlockInfo& u : data.SkinUnlocks)
        skins.push_back({{"Id", u.Id}, {"IsUnlocked", u.IsUnlocked}, {"AdsCount", u.AdsCount}});
    return eng::Json{{"Coin", data.Coin}, {"CurrentLevel", data.CurrentLevel}, {"SkinUnlocks", skins}}.dump();
}

void GameData::SetData(const std::string& json) {
    // Clearing first means that unreadable text leaves an empty record, not the previous one.
    data = {};
    if (json.empty()) return;
    std::string error;
    std::optional<eng::Json> doc = eng::parseJson(json, &error);
    if (!doc || !doc->is_object()) {
        eng::log::error("GameDataSave is not a record ({}); a new one starts",
                        error.empty() ? "not an object" : error);
        return;
    }
    // A missing key, text or a fraction such as 2.5 reads as 0, so one bad field does not reject
    // the record.
    auto readInt = [](const eng::Json& o, const char* key) {
        auto it = o.find(key);
        return it != o.end() && it->is_number_integer() ? it->get<int32_t>() : 0;
    };
    data.Coin = readInt(*doc, "Coin");
    data.CurrentLevel = readInt(*doc, "CurrentLevel");
    if (auto it = doc->find("SkinUnlocks"); it != doc->end() && it->is_array())
        for (const eng::Json& s : *it) {
            // Entries that are not objects are skipped. Repeated ids are kept, and skin() then
            // uses the first.
            if (!s.is_object()) continue;
            auto unlocked = s.find("IsUnlocked");
            data.SkinUnlocks.push_back(
                {.Id = readInt(s, "Id"),
                 .IsUnlocked = unlocked != s.end() && unlocked->is_boolean() && unlocked->get<bool>(),
                 .AdsCount = readInt(s, "AdsCount")});
        }
}

} // namespace Orvane
