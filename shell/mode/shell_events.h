#pragma once
// The shell's events a mode hears (multicast callbacks without arguments) and the cheat
// flag. The shell raises them; the game manager names them too (GameManager::loadSceneCompleted,
// ...), and the cheat menu its flag (CheatMenu::isCheat).
#include "engine/core/signal.h"

namespace Quorrel {

struct ShellEvents {
    // The mode scene was loaded and made active, or the same mode is loaded again on the
    // live scene: set up from any state.
    static inline eng::Signal<> loadSceneCompleted;
    static inline eng::Signal<> onClickButtonTapToPlay;   // the HUD's tap-to-play
    static inline eng::Signal<> onClickButtonRevive;      // the revive ad was watched
    static inline eng::Signal<> onClickButtonRestartGame; // the pause popup's home button, before the reload
    static inline eng::Signal<> onShowCheat;              // the cheat menu's mode cheat
    static inline eng::Signal<> onOutfitChanged;          // the player's outfit changed: avatars re-dress
    // The cheat menu was opened in this run: modes attach their cheat handler from now on.
    static inline bool isCheat = false;
};

} // namespace Quorrel
