#pragma once
// What a mode asks of the shell, and all it may ask: the attempt's set-up and result, the
// clock, the tutorial freeze, names and skins for contestants, what a mode reads of the
// player's record, the mode's own first-play mark and preferences, and the two ad calls.
// The shell installs its own answers at start-up; a mode on its own (a benchmark, a unit
// test) gets the quiet defaults below, or a test's fake.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/tables/mode_name.h"
#include "data/tables/skin_config.h"

namespace Quorrel {

class ModeServices {
  public:
    virtual ~ModeServices() = default;

    // --- the attempt (see mode_controller.h for when each is called)
    virtual void LoadingCompleted() {}
    virtual void LevelCompleted(bool /*canRevive*/) {}
    virtual void LevelFailed(bool /*canRevive*/) {}
    // Shows timeLeft (seconds) on the HUD clock; withSound also drives the countdown voice.
    virtual void SetClock(float /*timeLeft*/, bool /*withSound*/) {}
    // Freezes play for a hint (the HUD's hint, sound paused, time scale 0), and lifts it.
    virtual void StartTutorial() {}
    virtual void FinishTutorial() {}
    // The in-game HUD is open.
    virtual bool IsHudShown() const { return false; }

    // --- contestants
    // count names for bots, distinct while the name table lasts.
    virtual std::vector<std::string> GetUsersName(int32_t count);
    virtual std::string GetRandomUserName() { return "Bot"; }
    // A skin id a bot may wear.
    virtual int32_t GetRandomSkinForAi() { return 0; }
    // The skin table (the built-in one by default).
    virtual const Data::SkinConfigs& Skins() const;
    // Skin rows by id; a missing id gives the table's first row.
    const Data::SkinConfig& GetSkin(int32_t id) const { return Skins().GetSkin(id); }
    const Data::SkinConfig& GetPlayerSkin() const { return GetSkin(PlayerSkinId()); }
    const Data::SkinConfig& GetRandomSkin() { return GetSkin(GetRandomSkinForAi()); }

    // --- the player's record, as far as a mode reads it (a fresh record's values by default)
    virtual int32_t PlayerSkinId() const { return 13; }
    virtual int32_t PlayerOutfit() const { return 0; }
    // No first game without a shell: a bare mode never shows its first-game hint.
    virtual bool FirstTimePlayingGame() const { return false; }
    virtual ModeName CurrentMode() const { return ModeName::RedLightGreenLight; }
    // The current mode's first-play mark in the player record; marking it saves the record.
    virtual bool IsPlayed() const { return false; }
    virtual void MarkPlayed() {}
    // The mode's own preference integers (a hint shown once ever, ...).
    virtual int32_t GetInt(const std::string& /*key*/, int32_t fallback) const { return fallback; }
    virtual void SetInt(const std::string& /*key*/, int32_t /*value*/) {}

    // --- ads
    // A rewarded video when one is ready; the callback's bool is true only when the reward
    // was earned. With none ready the callback is never called.
    virtual void ShowRewardAds(std::function<void(bool)> /*callback*/, const std::string& /*location*/,
                               const std::string& /*placement*/) {}
    // Runs then exactly once: after the interstitial, or at once when none is shown.
    virtual void ShowInterstitialAds(std::function<void()> then, const std::string& /*location*/) {
        if (then) then();
    }

    // The installed services; the quiet defaults when none is installed. Never null.
    static ModeServices& Get();
    // Not owned; null goes back to the defaults.
    static void Set(ModeServices* services);
};

// The shell as a mode sees it: Shell().SetClock(...), Shell().GetUsersName(10), ...
inline ModeServices& Shell() {
    return ModeServices::Get();
}

} // namespace Quorrel
