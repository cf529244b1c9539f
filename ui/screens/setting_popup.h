#pragma once
// Settings ("SettingPopup", from the home menu): music, sound and vibration switches.
#include "ui/screens/sound_toggles.h"
#include "ui/stack/base_ui_menu.h"

namespace Quorrel {

class SettingPopup : public Orvane::UI::UIMenuOf<SettingPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isShow = false;

    eng::Ref<eng::SceneObject> buttonClose;
    SoundToggles toggles; // toggleMusic, toggleSfx, toggleVibration

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void OnClickButtonClose() { Pop(); }

  protected:
    void onCreate() override;
};

} // namespace Quorrel
