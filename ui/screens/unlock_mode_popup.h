/*
 * Declares a popup for one mode, reached through a static reference to its current instance.
 */
#pragma once
// "UnlockModePopup": a mode has just been unlocked. Init takes [GamePlayConfig].
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"
#include "ui/screens/my_progress.h"

namespace Quorrel {

class UnlockModePopup : public Orvane::UI::UIMenuOf<UnlockModePopup> {
  public:
    // The caller owns the returned object tree.
    static std::unique_ptr<eng::SceneObject> Build();
    // Null while instance_ refers to no popup, so callers must check the result.
    static UnlockModePopup* I() { return instance_.get(); }
    // Stored apart from instance_, so code that changes one must keep the other in step.
    static inline bool isShow = false;

    GamePlayConfig gamePlayConfig;
    eng::Ref<MyProgress> badgeProgress;
    eng::Ref<eng::Text> textProgress, content;
    eng::Ref<eng::SceneObject> closeButton, buttonPlay, gameImage;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void OnClickButtonPlayNow();

  protected:
    void onCreate() override;

  private:
    static inline eng::Ref<UnlockModePopup> instance_;
};

} // namespace Quorrel
