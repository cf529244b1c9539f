#pragma once
// What the shell needs of screens that live in the UI layer above it: flags the screens
// read when they open next, and the HUD operations the shell calls. The screens implement
// IGamePlayMenu; the shell reaches the HUD through the UI stack.
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

struct ScreenFlags {
    // The home menu refreshes lock states and counters / rebuilds its list when opened next.
    static inline bool homeMenuNeedUpdate = false;
    static inline bool homeMenuNeedRefreshList = false;
    // The skin shop refreshes when opened next.
    static inline bool skinPopupIsNeedUpdate = false;
};

class IGamePlayMenu {
  public:
    virtual ~IGamePlayMenu() = default;
    virtual void ShowTapToPlay() = 0;
    virtual void HideTapToPlay() = 0;
    virtual void ShowButtonSkin() = 0;
    virtual void HideButtonSkin() = 0;
    virtual void ShowTutorial() = 0;
    virtual void HideTutorial() = 0;
    virtual void SetClock(float seconds) = 0;
};

} // namespace Quorrel
