/*
 * Answers each read with the bound hook if it is set and with a local value otherwise. The choice
 * is made per hook and per call, so a partial binding mixes both sources.
 */
#include "gameplay/character/shell_link.h"

namespace Quorrel {

namespace {
ShellLink::Hooks& hooks() {
    static ShellLink::Hooks h;
    return h;
}
eng::Signal<>& localOutfitChanged() {
    static eng::Signal<> s;
    return s;
}
} // namespace

void ShellLink::bind(Hooks h) { hooks() = std::move(h); }
void ShellLink::unbind() { hooks() = {}; }

Data::SkinConfigs& ShellLink::localSkinConfigs() {
    static Data::SkinConfigs table = Data::SkinConfigs::BuiltIn();
    return table;
}

// Listeners stay on the signal returned at the time; a later bind does not move them.
eng::Signal<>& ShellLink::OnOutfitChanged() {
    return hooks().onOutfitChanged ? *hooks().onOutfitChanged : localOutfitChanged();
}
int32_t ShellLink::CurrentSkinId() { return hooks().currentSkinId ? hooks().currentSkinId() : localSkinId; }
int32_t ShellLink::CurrentOutfit() { return hooks().currentOutfit ? hooks().currentOutfit() : localOutfit; }
ModeName ShellLink::CurrentMode() { return hooks().currentMode ? hooks().currentMode() : localMode; }
const Data::SkinConfigs& ShellLink::SkinConfigs() {
    return hooks().skinConfigs ? hooks().skinConfigs() : localSkinConfigs();
}
// Without this hook, a bound skin id or table still counts.
const Data::SkinConfig& ShellLink::GetPlayerSkin() {
    return hooks().playerSkin ? hooks().playerSkin() : SkinConfigs().GetSkin(CurrentSkinId());
}

} // namespace Quorrel
