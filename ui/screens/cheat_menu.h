#pragma once
// The developer menu ("CheatMenu", always on top): a small "CHEATS" tab that opens a
// panel of buttons changing the player record and forcing outcomes. The game itself
// never opens it; `quorrel --cheats` does (see the README). Opening it once turns
// isCheat on for the rest of the run (modes read it).
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"
#include "shell/mode/shell_events.h"

namespace Quorrel {

class CheatMenu : public Orvane::UI::UIMenuOf<CheatMenu> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool& isCheat = ShellEvents::isCheat;

    eng::Ref<eng::SceneObject> UnlockAllMode, AddMoney, AddMedal, buttonShowCheat, buttonHideCheat,
        buttonShowLog, cheatWin, buttonRemoveCheat, buttonUnlockOutfit, buttonShowNewOutfit, buttonWin,
        buttonLose, buttonLoseRevive, buttonUnlockSkin, buttonShowRate, buttonNoMenu;
    eng::Ref<eng::SceneObject> cheatGroup;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void UpdateNoMenuText();

    // The button actions, by the button they belong to.
    void OnUnlockAllMode();
    void OnAddMoney();
    void OnAddMedal();
    void OnUnlockOutfit();
    void OnUnlockSkin();
    void OnShowNewOutfit();
    void OnWin();
    void OnLose(bool canRevive);
    void OnShowRate();
    void OnCheatWin();
    void OnShowLog();
    void OnNoMenu();

  protected:
    void onCreate() override;
};

// A developer stand-in for the shell's mode events with four immediate-mode buttons. It
// removes itself as soon as it is created, so it never acts in the game.
class TestGameManager : public eng::ComponentOf<TestGameManager> {
  public:
    float buttonHeight = 80; // pixels
    float buttonWidth = 200;
    float paddingTop = 10;
    float paddingLeft = 10;

  protected:
    void onCreate() override;
};

} // namespace Quorrel
