/*
 * Turns the player record into JSON and back, and routes its changes to the save handler and the
 * change notices. ToJson and FromJson both walk the plain fields through visitFields, while the
 * unlock lists and the unknown keys are handled separately. Setters and unlocks end in Save, which
 * calls the handler at once or, inside Change, leaves a flag that the outermost Change acts on as
 * it closes. LoadMore belongs after loading, because it adds entries only for table rows the lists
 * do not have yet.
 */
#include "data/record/user_data.h"

#include <algorithm>
#include <utility>

#include "data/tables/json_fields.h"

namespace {

constexpr const char* kModes = "gamePlayUnlocks";
constexpr const char* kSkins = "skinUnlocks";
constexpr const char* kOutfits = "outfitUnlocks";

// Appends the usable entries of one stored array to out, in stored order. Without an array out
// stays as it was, and a dropped entry does not stop the ones after it. read returns false when
// the entry has no usable key.
template <typename T, typename Read>
void readList(FieldReader& record, const char* key, std::vector<T>& out, Read read) {
    const eng::Json* list = record.array(key);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        FieldReader entry((*list)[i], fmt::format("Record {} entry {}", key, i));
        T value;
        if (!read(entry, value)) {
            // An entry without its key cannot be matched to a table row.
            record.fault(fmt::format("{} entry {} is dropped", key, i));
            continue;
        }
        // Each entry has its own reader, so its faults are passed up by hand. Otherwise FromJson
        // would report the record as fully usable and LoadData would not copy the original text
        // aside.
        if (entry.faulty()) record.markFaulty();
        out.push_back(value);
    }
}

} // namespace

// The stored fields in their stored order (the unlock lists follow them). One list for
// writing and reading so the two cannot drift apart.
template <typename Self, typename F> void UserData::visitFields(Self& s, F&& f) {
    // Each string is a stored key. If one were renamed, the old key would count as unknown in
    // FromJson and its value would land in unknownKeys_ instead of the field. Self is const
    // UserData when writing and plain UserData when reading, so f gets read-only or assignable
    // references.
    f("_currentSkinId", s._currentSkinId);
    f("_currentOutfit", s._currentOutfit);
    f("_countWinBonusOutfit", s._countWinBonusOutfit);
    f("_money", s._money);
    f("_curLevelId", s._curLevelId);
    f("_curCharacterId", s._curCharacterId);
    f("_countWin", s._countWin);
    f("_countRateShowed", s._countRateShowed);
    f("_isRated", s._isRated);
    f("_charactersUnlocked", s._charactersUnlocked);
    f("_firstTimePlayingGame", s._firstTimePlayingGame);
    f("_musicTrack", s._musicTrack);
    f("_sfxTrack", s._sfxTrack);
    f("_haptic", s._haptic);
    f("_debugMode", s._debugMode);
    f("_debugShowAds", s._debugShowAds);
}

void UserData::Save() const {
    // The flag holds only that a save was asked for, so five setters inside one Change lead to one
    // handler call. It is mutable because Save is const.
    if (changeDepth_ > 0) {
        saveWaiting_ = true;
        return;
    }
    if (saveHandler_) saveHandler_();
}

void UserData::Change(const std::function<void()>& changes) {
    ++changeDepth_;
    // Closes the change even if one of them throws: the record in memory is saved as it stands.
    struct Close {
        UserData& d;
        ~Close() {
            // Only the outermost close goes on: with one Change inside another the depth drops
            // from 2 to 1 and returns, then from 1 to 0 and saves. The depth has to be 0 before
            // Save is called, or Save would just set the flag again.
            if (--d.changeDepth_ > 0) return;
            if (std::exchange(d.saveWaiting_, false)) d.Save();
            // Raised once however often setMoney ran inside the change. Going from 100 to 50 and
            // back to 100 still raises it, since each step set the flag.
            if (std::exchange(d.moneyChangedWaiting_, false)) onMoneyChanged.invoke();
        }
    } close{*this};
    changes();
}

void UserData::setMoney(int32_t v) {
    if (_money == v) return;
    _money = v;
    Save();
    // Outside Change the handler has already run at this point, so the notice can go out now.
    // Inside, it has to wait for the delayed save.
    if (changeDepth_ > 0)
        moneyChangedWaiting_ = true;
    else
        onMoneyChanged.invoke();
}

void UserData::setCharactersUnlocked(std::vector<int32_t> v) {
    _charactersUnlocked = std::move(v);
    Save();
}

GamePlayUnlock* UserData::GetMode(ModeName mode) {
    auto it = std::find_if(gamePlayUnlocks.begin(), gamePlayUnlocks.end(),
                           [&](auto& u) { return u.modeName == mode; });
    return it == gamePlayUnlocks.end() ? nullptr : &*it;
}

const GamePlayUnlock* UserData::GetMode(ModeName mode) const {
    // The cast only shares the search: the other overload changes nothing, and the result is const
    // again on return.
    return const_cast<UserData*>(this)->GetMode(mode);
}

SkinUnlock* UserData::GetSkin(int32_t id) {
    auto it = std::find_if(skinUnlocks.begin(), skinUnlocks.end(), [&](auto& u) { return u.skinId == id; });
    return it == skinUnlocks.end() ? nullptr : &*it;
}

OutfitUnlock* UserData::GetOutfit(int32_t id) {
    auto it =
        std::find_if(outfitUnlocks.begin(), outfitUnlocks.end(), [&](auto& u) { return u.outfitId == id; });
    return it == outfitUnlocks.end() ? nullptr : &*it;
}

void UserData::UnlockMode(ModeName mode) {
    GamePlayUnlock* u = GetMode(mode);
    if (!u) {
        eng::log::warn("UnlockMode: the record has no entry for mode {}", ToString(mode));
        return;
    }
    if (u->isUnlocked) return;
    u->isUnlocked = true;
    Save();
}

void UserData::UnlockSkin(int32_t id) {
    SkinUnlock* u = GetSkin(id);
    if (!u) {
        eng::log::warn("UnlockSkin: the record has no entry for skin {}", id);
        return;
    }
    if (u->isUnlocked) return;
    u->isUnlocked = true;
    Save();
}

void UserData::WinMode(ModeName mode) {
    if (GamePlayUnlock* u = GetMode(mode))
        u->countWin += 1;
    else
        eng::log::warn("WinMode: the record has no entry for mode {}", ToString(mode));
    // Raised at once even inside Change, unlike onMoneyChanged, so listeners can run before the
    // new count is saved.
    onModeWon.invoke();
}

void UserData::LoadMore(const GamePlayConfigs& modes, const Data::SkinConfigs& skins) {
    for (const GamePlayConfig& row : modes.Items) {
        if (!GetMode(row.modeName)) gamePlayUnlocks.push_back({.modeName = row.modeName});
        // Looked up after the push, because a growing vector may move its entries. A row with
        // requireBadge 3 unlocks at a _countWin of 3, while a row that is not ready stays as it is
        // whatever the total. Nothing here locks a mode again.
        const GamePlayUnlock* u = GetMode(row.modeName);
        if (row.isReady && !u->isUnlocked && _countWin >= row.requireBadge) UnlockMode(row.modeName);
    }
    for (const Data::SkinConfig& skin : skins.Skins)
        if (!GetSkin(skin.id)) skinUnlocks.push_back({.skinId = skin.id});
    for (const Data::OutfitConfig& outfit : skins.Outfits)
        if (!GetOutfit(outfit.id)) outfitUnlocks.push_back({.outfitId = outfit.id});
    // Outfit 0 is always owned. These two reach the store with the next save.
    if (!outfitUnlocks.empty())
        outfitUnlocks.front().isUnlocked = true;
    else
        eng::log::warn("LoadMore: no outfits in the table or the record; none is owned");
    // GetSkin cannot return null here, since the loop above gave every skin row an entry. The flag
    // is set directly because UnlockSkin would save for each skin.
    for (const Data::SkinConfig& skin : skins.Skins)
        if (skin.unlockType == UnlockType::None) GetSkin(skin.id)->isUnlocked = true;
}

eng::Json UserData::ToJson() const {
    eng::Json j = eng::Json::object();
    visitFields(*this, [&](const char* key, const auto& value) { j[key] = value; });
    eng::Json modes = eng::Json::array(), skins = eng::Json::array(), outfits = eng::Json::array();
    for (const GamePlayUnlock& u : gamePlayUnlocks)
        modes.push_back({{"modeName", static_cast<int32_t>(u.modeName)},
                         {"countWin", u.countWin},
                         {"isUnlocked", u.isUnlocked},
                         {"isPlayed", u.isPlayed}});
    for (const SkinUnlock& u : skinUnlocks)
        skins.push_back({{"skinId", u.skinId}, {"isUnlocked", u.isUnlocked}});
    for (const OutfitUnlock& u : outfitUnlocks)
        outfits.push_back({{"outfitId", u.outfitId}, {"isUnlocked", u.isUnlocked}});
    j[kModes] = std::move(modes);
    j[kSkins] = std::move(skins);
    j[kOutfits] = std::move(outfits);
    // Written last, over anything already under the same key. This relies on FromJson keeping our
    // own keys out of unknownKeys_; otherwise an old loaded value would replace the current one.
    for (const auto& [key, value] : unknownKeys_.items())
        j[key] = value;
    return j;
}

std::optional<UserData> UserData::FromJson(const eng::Json& doc, bool* faulty) {
    if (!doc.is_object()) {
        if (faulty) *faulty = true;
        return std::nullopt;
    }
    UserData d;
    FieldReader r(doc, "Record");
    std::vector<std::string> known;
    // Collecting the keys while reading makes a field added to visitFields known without a second
    // list to update.
    visitFields(d, [&](const char* key, auto& value) {
        r.field(key, value);
        known.emplace_back(key);
    });
    // Nothing the game does takes coins below 0: a negative count was written by something else.
    if (d._money < 0) {
        r.fault(fmt::format("\"_money\" is negative ({}); 0 is used", d._money));
        d._money = 0;
    }
    // Only modeName decides whether an entry is kept. Trouble in the other fields is noted through
    // the entry's reader, and the entry still goes into the list.
    readList(r, kModes, d.gamePlayUnlocks, [](FieldReader& e, GamePlayUnlock& u) {
        if (!e.requiredField("modeName", u.modeName)) return false;
        e.field("countWin", u.countWin).field("isUnlocked", u.isUnlocked).field("isPlayed", u.isPlayed);
        return true;
    });
    readList(r, kSkins, d.skinUnlocks, [](FieldReader& e, SkinUnlock& u) {
        if (!e.requiredField("skinId", u.skinId)) return false;
        e.field("isUnlocked", u.isUnlocked);
        return true;
    });
    readList(r, kOutfits, d.outfitUnlocks, [](FieldReader& e, OutfitUnlock& u) {
        if (!e.requiredField("outfitId", u.outfitId)) return false;
        e.field("isUnlocked", u.isUnlocked);
        return true;
    });
    // The lists are not part of visitFields, so their keys are added by hand. A new list needs its
    // key here too.
    known.insert(known.end(), {kModes, kSkins, kOutfits});
    for (const auto& [key, value] : doc.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) d.unknownKeys_[key] = value;
    if (faulty) *faulty = r.faulty();
    return d;
}

UserData UserData::LoadOrNew(RecordStore& store, const std::string& key) {
    // Nothing is written under the key here: a new record reaches the store only with a later
    // save, and it has no save handler until SetSaveHandler is called.
    if (std::optional<UserData> d = LoadData(store, key)) return std::move(*d);
    return UserData{};
}
