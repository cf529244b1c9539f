#include "ui/screens/placeholder_popups.h"

#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "shell/game/screen_hooks.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

Kit::Place at(float x, float y, float w, float h) { return {.anchor = {0.5f, 0.5f}, .position = {x, y}, .size = {w, h}}; }

// Shade, a panel with a title and a close button; the screen adds its own buttons.
std::unique_ptr<eng::SceneObject> popupFrame(const char* identifier, const char* title) {
    auto root = Kit::Root(identifier);
    Kit::Fill(root.get(), "Shade")->add<eng::UIImage>()->color = Kit::kShade;
    eng::SceneObject* panel = Kit::Panel(root.get(), "Panel", at(0, 0, 900, 900));
    Kit::Label(panel, "title", at(0, 340, 800, 120), title, 70);
    Kit::ButtonObj(panel, "closeButton", at(380, 390, 110, 110), "X", Kit::kButtonAlt);
    return root;
}

template <typename T> std::unique_ptr<eng::SceneObject> finish(std::unique_ptr<eng::SceneObject> root, eUILayer layer) {
    root->add<T>()->UILayer_ = layer;
    return root;
}

eng::SceneObject* panelOf(const std::unique_ptr<eng::SceneObject>& root) { return root->findChild("Panel"); }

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
    Kit::ButtonObj(panelOf(root), "buttonMusic", at(0, 100, 600, 140), "MUSIC");
    Kit::ButtonObj(panelOf(root), "buttonSound", at(0, -100, 600, 140), "SOUND");
    return finish<SettingPopup>(std::move(root), eUILayer::Popup);
}
void SettingPopup::onCreate() {
    closeOnClick(this);
    Kit::OnClick(object(), "buttonMusic", [] {
        if (GameManager* gm = GameManager::I()) gm->SetMusic(!gm->userData.musicTrack());
    });
    Kit::OnClick(object(), "buttonSound", [] {
        if (GameManager* gm = GameManager::I()) gm->SetSFX(!gm->userData.sfxTrack());
    });
}

std::unique_ptr<eng::SceneObject> PausePopup::Build() {
    auto root = popupFrame(GlobalInfo::PausePopup, "PAUSED");
    Kit::ButtonObj(panelOf(root), "buttonResume", at(0, 100, 600, 140), "RESUME");
    Kit::ButtonObj(panelOf(root), "buttonHome", at(0, -100, 600, 140), "HOME", Kit::kButtonAlt);
    return finish<PausePopup>(std::move(root), eUILayer::Popup);
}
void PausePopup::onCreate() {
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
    callback = Param<std::function<void()>>(p, 0, nullptr, "RatePopup");
}
void RatePopup::Pop() {
    if (!IsOpen()) return;
    SimplePopup::Pop();
    std::function<void()> done = std::move(callback);
    callback = nullptr;
    if (done) done();
}

std::unique_ptr<eng::SceneObject> CheatMenu::Build() {
    auto root = popupFrame(GlobalInfo::CheatMenu, "CHEATS");
    Kit::ButtonObj(panelOf(root), "buttonCheat", at(0, 0, 600, 140), "CHEAT");
    return finish<CheatMenu>(std::move(root), eUILayer::AlwaysOnTop);
}
void CheatMenu::onCreate() {
    closeOnClick(this);
    Kit::OnClick(object(), "buttonCheat", [] {
        if (isCheat) GameManager::onShowCheat.invoke();
    });
}

} // namespace Quorrel
