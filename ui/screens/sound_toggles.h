#pragma once
// The music, sound and vibration switches shared by the settings and pause popups.
// Music and sound go through the game manager (stored in the player record and applied
// to the mixer). Vibration drives the record's haptic flag and buzzes once when turned
// on, so the player feels what they chose (a no-op on devices without a motor).
#include "engine/ui/selectable.h"

namespace Quorrel {

struct SoundToggles {
    eng::Ref<eng::Toggle> toggleMusic, toggleSfx, toggleVibration;

    // Finds the three switches below root and wires them; call once, on creation.
    void Bind(eng::SceneObject* root);
    // Shows the record's choices without running the handlers.
    void Refresh();
    // Adds the three rows to a popup panel, the first at y (canvas units), 190 apart.
    static void Build(eng::SceneObject* panel, float y);

    static void OnClickToggleMusic(bool value);
    static void OnClickToggleSfx(bool value);
    static void OnClickToggleVibration(bool value);
};

} // namespace Quorrel
