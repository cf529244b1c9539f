/*
 * Builds the settings popup in code and runs it while it is shown. Build makes the panel, the
 * switches and the version line, then adds the component; onCreate finds the close button by name
 * and binds the switches, and Init refreshes them.
 */
#include "ui/screens/setting_popup.h"

#include <string>

#include "shell/game/global_info.h"
#include "ui/screens/popup_parts.h"

namespace Quorrel {

using namespace Orvane::UI;

#ifndef QUORREL_VERSION
#define QUORREL_VERSION "dev"
#endif
const char* const SettingPopup::kVersion = QUORREL_VERSION;
namespace P = PopupParts;

std::unique_ptr<eng::SceneObject> SettingPopup::Build() {
    auto root = Kit::Root(GlobalInfo::SettingPopup);
    eng::SceneObject* panel =
        P::Frame(root.get(), {.size = {900, 860}, .title = "SETTINGS", .ribbon = P::Colors::Blue});
    SoundToggles::Build(panel, 180);
    P::Caption(panel, "version", P::At(0, -370, 700, 60), std::string("Quorrel 3D  version ") + kVersion, 36,
               P::Colors::InkSoft);
    root->add<SettingPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void SettingPopup::onCreate() {
    buttonClose = Kit::Part(object(), "buttonClose");
    Kit::OnClick(object(), "buttonClose", [this] { OnClickButtonClose(); });
    toggles.Bind(object());
}

void SettingPopup::Init(const InitParams&) {
    isShow = true;
    toggles.Refresh();
}

void SettingPopup::Pop() {
    // A close while the menu is not open stops here, so it can't reach BaseUIMenu::Pop.
    if (!IsOpen()) return;
    isShow = false;
    BaseUIMenu::Pop();
}

} // namespace Quorrel
