#pragma once
// Pause ("PausePopup", from the HUD's pause button; the shell pauses before pushing it):
// resume, home, and the sound switches. Close resumes too, and so does any other way the
// popup goes (a result popup over it whose revive brings the HUD back closes every popup):
// only home leaves the game paused, for the interstitial before the mode list.
#include "framework/ui/base_ui_menu.h"
#include "ui/screens/sound_toggles.h"

namespace Quorrel {

class PausePopup : public Orvane::UI::UIMenuOf<PausePopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isShow = false;

    eng::Ref<eng::SceneObject> buttonClose, buttonResume, buttonHome;
    SoundToggles toggles;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    // The shell resumes (sound on, time scale 1), then the popup closes.
    void OnClickButtonResume();
    // The shell goes home (an interstitial, then the mode list), then the popup closes.
    void OnClickButtonHome();

  protected:
    void onCreate() override;

  private:
    bool goingHome_ = false;
};

} // namespace Quorrel
