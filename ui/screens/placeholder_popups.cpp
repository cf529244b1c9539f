/*
 * Builds plain versions of several shell popups from one shared frame and connects their buttons
 * to the GameManager. Each Build makes the frame, adds buttons where needed, and hands the root to
 * finish, which attaches the screen's component and layer. The onCreate methods then find the
 * buttons by name, so the names in a Build and its onCreate must agree. Handlers fetch the
 * GameManager at the moment of the click and do nothing with it when there is none.
 */
#include "ui/screens/placeholder_popups.h"

#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "shell/game/screen_hooks.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

using Kit::At;

// A panel with a ribbon title and a close button; the screen adds its own buttons.
std::unique_ptr<eng::SceneObject> popupFrame(const char* identifier, const char* title) {
    // No name is passed for the close button, so the handlers below depend on the kit's own name
    // for it being "closeButton".
    return Kit::Popup(identifier, {.size = {900, 900}, .title = title, .ribbon = Kit::Palette::Blue});
}

// Takes ownership of the tree and gives it back with T attached to its root; callers must move a
// named root in.
template <typename T> std::unique_ptr<eng::SceneObject> finish(std::unique_ptr<eng::SceneObject> root, eUILayer layer) {
    root->add<T>()->UILayer_ = layer;
    return root;
}

eng::SceneObject* panelOf(const std::unique_ptr<eng::SceneObject>& root) { return Kit::PanelOf(root.get()); }

// The handler keeps a bare pointer to the screen, so it must not outlive it. Pop is virtual, so
// RatePopup's own version, with its callback, runs from here too.
template <typename T> void closeOnClick(T* screen) {
    Kit::OnClick(screen->object(), "closeButton", [screen] { screen->Pop(); });
}

} // namespace

std::unique_ptr<eng::SceneObject> SkinPopup::Build() {
    return finish<SkinPopup>(popupFrame(GlobalInfo::SkinPopup, "SKINS"), eUILayer::Popup);
}
void SkinPopup::onCreate() { closeOnClick(this); }

std::unique_ptr<eng::SceneObject> SettingPopup::Build() {
    auto root = popupFrame(GlobalInfo::SettingPopup, "SETTINGS");
    Kit::ButtonObj(panelOf(root), "buttonMusic", At(0, 110, 600, 170), "MUSIC");
    Kit::ButtonObj(panelOf(root), "buttonSound", At(0, -110, 600, 170), "SOUND");
    return finish<SettingPopup>(std::move(root), eUILayer::Popup);
}
void SettingPopup::onCreate() {
    closeOnClick(this);
    Kit::OnClick(object(), "buttonMusic", [] {
        // The new setting is the opposite of the stored one, read at the click, so a change made
        // elsewhere is taken into account.
        if (GameManager* gm = GameManager::I()) gm->SetMusic(!gm->userData.musicTrack());
    });
    Kit::OnClick(object(), "buttonSound", [] {
        if (GameManager* gm = GameManager::I()) gm->SetSFX(!gm->userData.sfxTrack());
    });
}

std::unique_ptr<eng::SceneObject> PausePopup::Build() {
    auto root = popupFrame(GlobalInfo::PausePopup, "PAUSED");
    Kit::ButtonObj(panelOf(root), "buttonResume", At(0, 110, 600, 170), "RESUME");
    Kit::ButtonObj(panelOf(root), "buttonHome", At(0, -110, 600, 170), "HOME", Kit::Palette::Blue);
    return finish<PausePopup>(std::move(root), eUILayer::Popup);
}
void PausePopup::onCreate() {
    // One handler serves both the close and the resume button. The popup is popped first, so
    // ResumeGame runs with it already taken down.
    auto resume = [this] {
        Pop();
        if (GameManager* gm = GameManager::I()) gm->ResumeGame();
    };
    Kit::OnClick(object(), "closeButton", resume);
    Kit::OnClick(object(), "buttonResume", resume);
    Kit::OnClick(object(), "buttonHome", [this] {
        Pop();
        if (GameManager* gm = GameManager::I()) gm->GoHome();
    });
}

std::unique_ptr<eng::SceneObject> RemoveAdsPopup::Build() {
    return finish<RemoveAdsPopup>(popupFrame(GlobalInfo::RemoveAdsPopup, "REMOVE ADS"), eUILayer::Popup);
}
void RemoveAdsPopup::onCreate() { closeOnClick(this); }

std::unique_ptr<eng::SceneObject> NoInternetPopup::Build() {
    return finish<NoInternetPopup>(popupFrame(GlobalInfo::NoInternetPopup, "NO INTERNET"), eUILayer::Popup);
}
void NoInternetPopup::onCreate() {
    // The popup isn't popped here: closing is left to the shell.
    Kit::OnClick(object(), "closeButton", [] {
        if (GameManager* gm = GameManager::I()) gm->OnClickButtonCloseUINoInternet();
    });
}

std::unique_ptr<eng::SceneObject> RatePopup::Build() {
    return finish<RatePopup>(popupFrame(GlobalInfo::RatePopup, "RATE US"), eUILayer::Popup);
}
void RatePopup::onCreate() { closeOnClick(this); }
void RatePopup::Init(const InitParams& p) {
    SimplePopup::Init(p);
    // The callback is the first parameter; the default is null, which Pop takes as nothing to run.
    callback = Param<std::function<void()>>(p, 0, nullptr, "RatePopup");
}
void RatePopup::Pop() {
    // A second Pop on a closed popup stops here, so the callback can't run twice for one opening.
    if (!IsOpen()) return;
    SimplePopup::Pop();
    // The callback is moved out and the member cleared before the call. It may then open this
    // popup again and set a new callback without that one being wiped on return.
    std::function<void()> done = std::move(callback);
    callback = nullptr;
    if (done) done();
}

std::unique_ptr<eng::SceneObject> CheatMenu::Build() {
    auto root = popupFrame(GlobalInfo::CheatMenu, "CHEATS");
    Kit::ButtonObj(panelOf(root), "buttonCheat", At(0, 0, 600, 170), "CHEAT");
    return finish<CheatMenu>(std::move(root), eUILayer::AlwaysOnTop);
}
void CheatMenu::onCreate() {
    closeOnClick(this);
    Kit::OnClick(object(), "buttonCheat", [] {
        // isCheat is read at the click, so switching it takes effect while the menu is open; while
        // it is off the press does nothing.
        if (isCheat) GameManager::onShowCheat.invoke();
    });
}

} // namespace Quorrel
