#pragma once
// What the avatar reads from the shell: the outfit-changed event, the player's chosen
// skin and outfit, the mode being played and the skin table. The shell binds these at
// start-up (bind()); until it does, they are plain values the caller sets (rule tests,
// previews) and the built-in skin table.
#include <functional>

#include "data/tables/mode_name.h"
#include "data/tables/skin_config.h"
#include "engine/ui/signal.h"

namespace Quorrel {

struct ShellLink {
    struct Hooks {
        eng::Signal<>* onOutfitChanged = nullptr;              // GameManager.onOutfitChanged
        std::function<int32_t()> currentSkinId;                // userData.currentSkinId
        std::function<int32_t()> currentOutfit;                // userData.currentOutfit
        std::function<ModeName()> currentMode;                 // GameManager.currentMode
        std::function<const Data::SkinConfig&()> playerSkin;   // GameManager.GetPlayerSkin()
        std::function<const Data::SkinConfigs&()> skinConfigs; // GlobalInfo.SkinConfigs
    };
    // Hooks left empty keep the local values below.
    static void bind(Hooks hooks);
    static void unbind();

    static eng::Signal<>& OnOutfitChanged();
    static int32_t CurrentSkinId();
    static int32_t CurrentOutfit();
    static ModeName CurrentMode();
    static const Data::SkinConfig& GetPlayerSkin();
    static const Data::SkinConfigs& SkinConfigs();

    // --- local values, used while nothing is bound
    static inline int32_t localSkinId = 13;
    static inline int32_t localOutfit = 0;
    static inline ModeName localMode = ModeName::RedLightGreenLight;
    static Data::SkinConfigs& localSkinConfigs();
};

} // namespace Quorrel
