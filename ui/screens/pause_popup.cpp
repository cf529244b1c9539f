/*
 * Builds the pause popup and decides whether closing it resumes the game. The close and resume
 * buttons share one path into Pop, which resumes through the GameManager before it closes. Home
 * takes the same Pop but first sets goingHome_, which holds the resume back.
 */
#include "ui/screens/pause_popup.h"

#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/popup_parts.h"

namespace Quorrel {

using namespace Orvane::UI;
namespace P = PopupParts;

std::unique_ptr<eng::SceneObject> PausePopup::Build() {
    auto root = Kit::Root(GlobalInfo::PausePopup);
    eng::SceneObject* panel =
        P::Frame(root.get(), {.size = {900, 1240}, .title = "PAUSED", .ribbon = P::Colors::Purple});
    P::Button(panel, "buttonResume", P::At(0, 390, 620, 170), "RESUME", P::Colors::Green, true,
              GameIcon::Play);
    P::Button(panel, "buttonHome", P::At(0, 190, 620, 150), "HOME", P::Colors::Blue, true, GameIcon::Home);
    SoundToggles::Build(panel, -30);
    root->add<PausePopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void PausePopup::onCreate() {
    eng::SceneObject* r = object();
    buttonClose = Kit::Part(r, "buttonClose");
    buttonResume = Kit::Part(r, "buttonResume");
    buttonHome = Kit::Part(r, "buttonHome");
    Kit::OnClick(r, "buttonClose", [this] { OnClickButtonResume(); });
    Kit::OnClick(r, "buttonResume", [this] { OnClickButtonResume(); });
    Kit::OnClick(r, "buttonHome", [this] { OnClickButtonHome(); });
    toggles.Bind(r);
}

void PausePopup::Init(const InitParams&) {
    isShow = true;
    toggles.Refresh();
}

// The flag is cleared after use, so a later opening of the same popup resumes again. A call on a
// closed popup changes nothing.
void PausePopup::Pop() {
    if (!IsOpen()) return;
    isShow = false;
    if (GameManager* gm = GameManager::I(); gm && !goingHome_) gm->ResumeGame();
    goingHome_ = false;
    BaseUIMenu::Pop();
}

void PausePopup::OnClickButtonResume() {
    Pop();
}

void PausePopup::OnClickButtonHome() {
    if (!IsOpen()) return;
    // Set before GoHome, so a Pop reached from inside that call already skips the resume; the Pop
    // below then finds the popup closed and returns.
    goingHome_ = true;
    if (GameManager* gm = GameManager::I()) gm->GoHome();
    Pop();
}

} // namespace Quorrel
