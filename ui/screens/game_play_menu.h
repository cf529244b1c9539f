#pragma once
// The in-game HUD: tap-to-play, the clock, pause, the skin button and the tutorial hint.
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"
#include "shell/game/screen_hooks.h"

namespace Quorrel {

class GamePlayMenu : public Orvane::UI::UIMenuOf<GamePlayMenu>, public IGamePlayMenu {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static GamePlayMenu* I() { return instance_.get(); }
    static inline bool isShow = false;

    eng::Ref<eng::Text> clockTime;
    eng::Ref<eng::SceneObject> clockParent;
    eng::Ref<eng::SceneObject> tutorial;
    eng::Ref<eng::SceneObject> buttonTapToPlay;
    eng::Ref<eng::SceneObject> buttonSkin;
    eng::Ref<eng::SceneObject> buttonPause;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void OnClickTapToPlay();
    void OnClickButtonPause();
    void ShowTapToPlay() override;
    void HideTapToPlay() override;
    // Shown exactly when levels come without the mode list (the HUD is then the way to the shop).
    void ShowButtonSkin() override;
    void HideButtonSkin() override;
    void ShowTutorial() override;
    void HideTutorial() override;
    void Hide();
    void SetClock(float seconds) override;
    // "m:ss", seconds cut: 29.9 -> "0:29", 75 -> "1:15".
    static std::string FormatClock(float seconds);

  protected:
    void onCreate() override;

  private:
    static inline eng::Ref<GamePlayMenu> instance_;
};

} // namespace Quorrel
