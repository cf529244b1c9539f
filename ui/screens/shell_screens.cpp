/*
 * Gives the resource registry a way to make each shell screen from its identifier. A table pairs
 * the identifiers with static Build functions, and one loop adds each pair under a common path
 * prefix.
 */
#include "ui/screens/shell_screens.h"

#include "engine/core/resources.h"
#include "shell/game/global_info.h"
#include "ui/screens/cheat_menu.h"
#include "ui/screens/complete_popup.h"
#include "ui/screens/fail_popup.h"
#include "ui/screens/float_text_popup.h"
#include "ui/screens/game_play_menu.h"
#include "ui/screens/home_menu.h"
#include "ui/screens/loading_popup.h"
#include "ui/screens/mode_locked_popup.h"
#include "ui/screens/new_outfit_popup.h"
#include "ui/screens/no_internet_popup.h"
#include "ui/screens/pause_popup.h"
#include "ui/screens/rate_popup.h"
#include "ui/screens/remove_ads_popup.h"
#include "ui/screens/setting_popup.h"
#include "ui/screens/skin_popup.h"
#include "ui/screens/unlock_mode_popup.h"

namespace Quorrel {

void RegisterShellScreens() {
    // A new screen needs a row here as well as its Build function. The class may be named
    // differently from its identifier, as UICompleted is for CompletePopup, so the pairing is
    // written out.
    const struct {
        const char* id;
        eng::Resources::TemplateFactory build;
    } screens[] = {
        {GlobalInfo::LoadingPopup, &LoadingPopup::Build},
        {GlobalInfo::GamePlayMenu, &GamePlayMenu::Build},
        {GlobalInfo::HomeMenu, &HomeMenu::Build},
        {GlobalInfo::CompletePopup, &UICompleted::Build},
        {GlobalInfo::FailPopup, &FailPopup::Build},
        {GlobalInfo::NewOutfitPopup, &NewOutfitPopup::Build},
        {GlobalInfo::FloatTextPopup, &FloatTextPopup::Build},
        {GlobalInfo::UnlockModePopup, &UnlockModePopup::Build},
        {GlobalInfo::ModeLockedPopup, &ModeLockedPopup::Build},
        {GlobalInfo::SkinPopup, &SkinPopup::Build},
        {GlobalInfo::SettingPopup, &SettingPopup::Build},
        {GlobalInfo::PausePopup, &PausePopup::Build},
        {GlobalInfo::RemoveAdsPopup, &RemoveAdsPopup::Build},
        {GlobalInfo::NoInternetPopup, &NoInternetPopup::Build},
        {GlobalInfo::RatePopup, &RatePopup::Build},
        {GlobalInfo::CheatMenu, &CheatMenu::Build},
    };
    // The loop hands over the functions without calling them. Starting from std::string makes +
    // join text, since id is a plain char pointer.
    for (const auto& s : screens)
        eng::Resources::global().addTemplate(std::string(GlobalInfo::DefaultUIPart) + s.id, s.build);
}

} // namespace Quorrel
