#pragma once
// The player record: coins, badges, per-mode wins and unlocks, skin and outfit unlocks
// and choices, rating counters and settings. One instance (the game manager's), loaded
// at start-up and saved whole after every change.
//
// Stored layout (never reorder or rename; new fields are only appended after the last):
// the keys below in the order of ToJson, written even when they hold their defaults;
// enumerations as numbers; the unlock lists as arrays of objects. Keys a newer version
// wrote that this one does not know are kept and written back after ours.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/record/callbacks.h"
#include "data/record/storage_data_base.h"
#include "data/tables/game_play_config.h"
#include "data/tables/skin_config.h"

struct GamePlayUnlock {
    ModeName modeName = ModeName::RedLightGreenLight;
    int32_t countWin = 0; // wins in this mode
    bool isUnlocked = false;
    bool isPlayed = false; // set by modes that show a first-play hint

    bool operator==(const GamePlayUnlock&) const = default;
};

struct SkinUnlock {
    int32_t skinId = 0;
    bool isUnlocked = false;

    bool operator==(const SkinUnlock&) const = default;
};

struct OutfitUnlock {
    int32_t outfitId = 0;
    bool isUnlocked = false;

    bool operator==(const OutfitUnlock&) const = default;
};

class UserData : public StorageDataBase<UserData> {
  public:
    static constexpr const char* kSaveKey = "Save Game";

    // Raised after a change of money has been saved (the coin bar listens).
    static inline Callbacks onMoneyChanged;
    // Raised by WinMode (the home menu marks its list for an update).
    static inline Callbacks onModeWon;

    // What every change calls to save the whole record (the game manager's SaveUserData).
    // Unset, changes stay in memory. Set it before LoadMore, which may unlock modes.
    void SetSaveHandler(std::function<void()> handler) { saveHandler_ = std::move(handler); }
    void Save() const;

    // Makes the changes inside one save: every save they ask for waits until the last of
    // them is made, then the record is saved once (and onMoneyChanged raised after it). A
    // purchase with its unlock, or a gift with its counter, can then never be stored half
    // done. Nested calls join the outermost one.
    void Change(const std::function<void()>& changes);

    // Properties. A setter stores and saves only when the value differs.
    int32_t currentSkinId() const { return _currentSkinId; }
    void setCurrentSkinId(int32_t v) { set(_currentSkinId, v); }
    int32_t currentOutfit() const { return _currentOutfit; }
    void setCurrentOutfit(int32_t v) { set(_currentOutfit, v); }
    int32_t countWinBonusOutfit() const { return _countWinBonusOutfit; }
    void setCountWinBonusOutfit(int32_t v) { set(_countWinBonusOutfit, v); }
    int32_t money() const { return _money; }
    void setMoney(int32_t v); // then raises onMoneyChanged
    int32_t curlevelId() const { return _curLevelId; }
    void setCurlevelId(int32_t v) { set(_curLevelId, v); }
    int32_t curCharacterId() const { return _curCharacterId; }
    void setCurCharacterId(int32_t v) { set(_curCharacterId, v); }
    int32_t countWin() const { return _countWin; } // the badge total
    void setCountWin(int32_t v) { set(_countWin, v); }
    int32_t countRateShowed() const { return _countRateShowed; }
    void setCountRateShowed(int32_t v) { set(_countRateShowed, v); }
    bool isRated() const { return _isRated; }
    void setIsRated(bool v) { set(_isRated, v); }
    const std::vector<int32_t>& charactersUnlocked() const { return _charactersUnlocked; }
    void setCharactersUnlocked(std::vector<int32_t> v); // stores and saves without comparing
    bool firstTimePlayingGame() const { return _firstTimePlayingGame; }
    void setFirstTimePlayingGame(bool v) { set(_firstTimePlayingGame, v); }
    bool musicTrack() const { return _musicTrack; }
    void setMusicTrack(bool v) { set(_musicTrack, v); }
    bool sfxTrack() const { return _sfxTrack; }
    void setSfxTrack(bool v) { set(_sfxTrack, v); }
    bool haptic() const { return _haptic; }
    void setHaptic(bool v) { set(_haptic, v); }
    bool debugMode() const { return _debugMode; }
    void setDebugMode(bool v) { set(_debugMode, v); }
    bool debugShowAds() const { return _debugShowAds; }
    void setDebugShowAds(bool v) { set(_debugShowAds, v); }

    // Lookups: the first record with that key, or null. The pointer lasts until the list
    // grows (LoadMore).
    GamePlayUnlock* GetMode(ModeName mode);
    const GamePlayUnlock* GetMode(ModeName mode) const;
    SkinUnlock* GetSkin(int32_t id);
    OutfitUnlock* GetOutfit(int32_t id);

    // Unlock and save; nothing (not even a save) when already unlocked or without a record.
    void UnlockMode(ModeName mode);
    void UnlockSkin(int32_t id);
    // One more win in that mode and onModeWon, without saving (the caller saves).
    void WinMode(ModeName mode);

    // Gives every table row a record (new ones locked), unlocks ready modes the badge
    // total reaches (saved), owns the first outfit and every free skin (saved with the
    // next change). Records of rows that left the tables stay untouched.
    void LoadMore(const GamePlayConfigs& modes, const Data::SkinConfigs& skins);

    std::vector<GamePlayUnlock> gamePlayUnlocks; // one per mode
    std::vector<SkinUnlock> skinUnlocks;         // one per skin
    std::vector<OutfitUnlock> outfitUnlocks;     // one per outfit, in outfit-table order

    eng::Json ToJson() const;
    static std::optional<UserData> FromJson(const eng::Json& doc, bool* faulty);

    // The record under key, or a new one with the defaults when there is none or it is
    // unusable (an unusable one is kept aside first; see StorageDataBase).
    static UserData LoadOrNew(RecordStore& store, const std::string& key = kSaveKey);

  private:
    template <typename Self, typename F> static void visitFields(Self& self, F&& f);
    template <typename T> void set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Save();
    }

    int32_t _currentSkinId = 13;
    int32_t _currentOutfit = 0;
    int32_t _countWinBonusOutfit = 0;
    int32_t _money = 0;
    int32_t _curLevelId = 0;
    int32_t _curCharacterId = 0;
    int32_t _countWin = 0;
    int32_t _countRateShowed = 0;
    bool _isRated = false;
    std::vector<int32_t> _charactersUnlocked;
    bool _firstTimePlayingGame = true;
    bool _musicTrack = true;
    bool _sfxTrack = true;
    bool _haptic = true;
    bool _debugMode = false;
    bool _debugShowAds = true;

    eng::Json unknownKeys_ = eng::Json::object();
    std::function<void()> saveHandler_;
    // Inside Change: how deep, and what waits for its end.
    int changeDepth_ = 0;
    mutable bool saveWaiting_ = false;
    bool moneyChangedWaiting_ = false;
};
