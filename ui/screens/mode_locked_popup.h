#pragma once
// "ModeLockedPopup": the chosen mode needs more badges; play offers another mode instead.
// Init takes [selected GamePlayConfig, fallback GamePlayConfig or empty].
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"
#include "ui/screens/my_progress.h"

namespace Quorrel {

class ModeLockedPopup : public Orvane::UI::UIMenuOf<ModeLockedPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static ModeLockedPopup* I() { return instance_.get(); }
    static inline bool isShow = false;

    GamePlayConfig selectedLevelData;
    GamePlayConfig lastLevelData;
    eng::Ref<MyProgress> badgeProgress;
    eng::Ref<eng::Text> textProgress, content;
    eng::Ref<eng::SceneObject> closeButton, buttonPlay, gameImage;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void OnClickButtonPlayNow();

  protected:
    void onCreate() override;

  private:
    static inline eng::Ref<ModeLockedPopup> instance_;
};

} // namespace Quorrel
