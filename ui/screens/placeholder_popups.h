#pragma once
// The screens the shell opens whose full versions come with the shop, settings and
// service screens: each has its buttons and the calls the shell relies on, with minimal
// visuals.
#include <functional>

#include "shell/game/screen_hooks.h"
#include "ui/stack/base_ui_menu.h"

namespace Quorrel {

// A popup with a close button ("closeButton") and nothing else yet.
template <typename T> class SimplePopup : public Orvane::UI::UIMenuOf<T> {
public:
    static inline bool isShow = false;
    void Init(const Orvane::UI::InitParams&) override { isShow = true; }
    void Pop() override {
        isShow = false;
        Orvane::UI::BaseUIMenu::Pop();
    }
};

class SkinPopup : public SimplePopup<SkinPopup> {
public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool& IsNeedUpdate = ScreenFlags::skinPopupIsNeedUpdate;

protected:
    void onCreate() override;
};

// Music and sound toggles ("buttonMusic", "buttonSound").
class SettingPopup : public SimplePopup<SettingPopup> {
public:
    static std::unique_ptr<eng::SceneObject> Build();

protected:
    void onCreate() override;
};

// "buttonResume" resumes; "buttonHome" goes back to the mode list.
class PausePopup : public SimplePopup<PausePopup> {
public:
    static std::unique_ptr<eng::SceneObject> Build();

protected:
    void onCreate() override;
};

class RemoveAdsPopup : public SimplePopup<RemoveAdsPopup> {
public:
    static std::unique_ptr<eng::SceneObject> Build();

protected:
    void onCreate() override;
};

// Closing asks the shell to close it; the shell opens it again while the network is away.
class NoInternetPopup : public SimplePopup<NoInternetPopup> {
public:
    static std::unique_ptr<eng::SceneObject> Build();

protected:
    void onCreate() override;
};

// Init takes [close callback], run when it closes.
class RatePopup : public SimplePopup<RatePopup> {
public:
    static std::unique_ptr<eng::SceneObject> Build();
    std::function<void()> callback;
    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;

protected:
    void onCreate() override;
};

// "buttonCheat" raises the shell's onShowCheat while isCheat is on.
class CheatMenu : public SimplePopup<CheatMenu> {
public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isCheat = false;

protected:
    void onCreate() override;
};

} // namespace Quorrel
