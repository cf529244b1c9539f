#pragma once
// One mode's button on the home menu: its picture and colours, wins, badge progress, and
// a lock while the mode is locked or not ready. Named after the mode (HomeMenu/TugOfWar).
#include "data/record/user_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"
#include "ui/screens/my_progress.h"

namespace Quorrel {

class UIGameButton : public Orvane::UI::UICompOf<UIGameButton> {
  public:
    // The button's template (a part of the home menu's template).
    static eng::SceneObject* BuildTemplate(eng::SceneObject* parent);

    GamePlayConfig levelData;
    GamePlayUnlock unlockInfo; // the player's record of the mode, as last read
    eng::Ref<eng::Text> textGameName, textWin, textBadgeRequire, textProgress;
    eng::Ref<eng::UIImage> gameImage, buttonBackground, nameTag, inside;
    eng::Ref<MyProgress> badgeProgress;
    eng::Ref<eng::SceneObject> unlockedGroup, lockGroup;

    void Init(const GamePlayConfig& row);
    void UpdateState();
    void SetLock();
    void CheckUnlock();
    void OnClickButtonLoadGame();

  protected:
    void onCreate() override;

  private:
    void Bind();
    GamePlayUnlock* record() const;
    bool bound_ = false;
};

} // namespace Quorrel
