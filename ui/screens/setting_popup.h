#pragma once
// Settings ("SettingPopup", from the home menu): music, sound and vibration switches, and
// the game's version under them.
#include "framework/ui/base_ui_menu.h"
#include "ui/screens/sound_toggles.h"

namespace Quorrel {

class SettingPopup : public Orvane::UI::UIMenuOf<SettingPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isShow = false;
    static const char* const kVersion; // the build's version ("0.1")

    eng::Ref<eng::SceneObject> buttonClose;
    SoundToggles toggles; // toggleMusic, toggleSfx, toggleVibration

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void OnClickButtonClose() { Pop(); }

  protected:
    void onCreate() override;
};

} // namespace Quorrel
