/*
 * Builds three labelled switch rows, finds them again by name in the finished popup, and passes
 * their changes on to the game manager. The row names in Build must match the lookups in Bind, as
 * nothing else links the two. The handlers are static and hold no state, so the switches only
 * mirror the player record, and Refresh has to run to pick up a change made elsewhere.
 */
#include "ui/screens/sound_toggles.h"

#include "platform/haptics/vibration.h"
#include "shell/game/game_manager.h"
#include "ui/screens/pictures.h"
#include "ui/screens/popup_parts.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

void SoundToggles::Build(eng::SceneObject* panel, float y) {
    PopupParts::SwitchRow(panel, "toggleMusic", "Music", Pictures::MusicNote(), y);
    PopupParts::SwitchRow(panel, "toggleSfx", "Sound", Pictures::Speaker(), y - 190);
    PopupParts::SwitchRow(panel, "toggleVibration", "Vibration", Pictures::PhoneBuzz(), y - 380);
}

void SoundToggles::Bind(eng::SceneObject* root) {
    toggleMusic = Kit::PartAs<eng::Toggle>(root, "toggleMusic");
    toggleSfx = Kit::PartAs<eng::Toggle>(root, "toggleSfx");
    toggleVibration = Kit::PartAs<eng::Toggle>(root, "toggleVibration");
    if (auto* t = toggleMusic.get()) t->onValueChanged.add(&OnClickToggleMusic);
    if (auto* t = toggleSfx.get()) t->onValueChanged.add(&OnClickToggleSfx);
    if (auto* t = toggleVibration.get()) t->onValueChanged.add(&OnClickToggleVibration);
}

void SoundToggles::Refresh() {
    const GameManager* gm = GameManager::I();
    if (!gm) return;
    if (auto* t = toggleMusic.get()) t->setIsOnWithoutNotify(gm->userData.musicTrack());
    if (auto* t = toggleSfx.get()) t->setIsOnWithoutNotify(gm->userData.sfxTrack());
    // A notifying set could reach OnClickToggleVibration and buzz the phone merely because the
    // popup was shown.
    if (auto* t = toggleVibration.get()) t->setIsOnWithoutNotify(gm->userData.haptic());
}

void SoundToggles::OnClickToggleMusic(bool value) {
    if (GameManager* gm = GameManager::I()) gm->SetMusic(value);
}

void SoundToggles::OnClickToggleSfx(bool value) {
    if (GameManager* gm = GameManager::I()) gm->SetSFX(value);
}

void SoundToggles::OnClickToggleVibration(bool value) {
    if (GameManager* gm = GameManager::I()) gm->userData.setHaptic(value);
    // Outside the manager check, so turning the switch on asks for a buzz even when there is no
    // game manager.
    if (value) platform::Vibration::Vibrate();
}

} // namespace Quorrel
