#pragma once
// Screen identifiers (each also the name of its template under "UI/") and the two
// authored tables, loaded once for the run.
#include <string>

#include "data/tables/game_play_config.h"
#include "data/tables/skin_config.h"

namespace Quorrel {

struct GlobalInfo {
    static constexpr const char* DefaultUIPart = "UI/";

    static constexpr const char* GamePlayMenu = "GamePlayMenu";
    static constexpr const char* HomeMenu = "HomeMenu";
    static constexpr const char* LoadingPopup = "LoadingPopup";
    static constexpr const char* CompletePopup = "CompletePopup";
    static constexpr const char* FailPopup = "FailPopup";
    static constexpr const char* NewOutfitPopup = "NewOutfitPopup";
    static constexpr const char* FloatTextPopup = "FloatTextPopup";
    static constexpr const char* UnlockModePopup = "UnlockModePopup";
    static constexpr const char* ModeLockedPopup = "ModeLockedPopup";
    static constexpr const char* SkinPopup = "SkinPopup";
    static constexpr const char* SettingPopup = "SettingPopup";
    static constexpr const char* PausePopup = "PausePopup";
    static constexpr const char* RemoveAdsPopup = "RemoveAdsPopup";
    static constexpr const char* NoInternetPopup = "NoInternetPopup";
    static constexpr const char* RatePopup = "RatePopup";
    static constexpr const char* CheatMenu = "CheatMenu";
    static constexpr const char* WinPopup = "WinPopup";
    static constexpr const char* NoAdsPopup = "NoAdsPopup";

    static constexpr int32_t MaxCountWin = 45; // from this badge total no badge is offered

    static inline ::GamePlayConfigs GamePlayConfigs;
    static inline Data::SkinConfigs SkinConfigs;

    // Reads both tables from the asset folder; a missing or broken file gives the built-in
    // table (logged).
    static void LoadConfigs(const std::string& assetRoot);
};

} // namespace Quorrel
