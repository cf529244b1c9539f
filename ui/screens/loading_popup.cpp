#include "ui/screens/loading_popup.h"

#include "engine/core/engine.h"
#include "shell/game/global_info.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

std::unique_ptr<eng::SceneObject> LoadingPopup::Build() {
    auto root = Kit::Root(GlobalInfo::LoadingPopup);
    eng::SceneObject* bg = Kit::Fill(root.get(), "Background");
    bg->add<eng::UIImage>()->color = {0.05f, 0.06f, 0.1f, 1}; // takes every press while loading
    Kit::Panel(root.get(), "imgRender1", {.anchor = {0.5f, 0.5f}, .position = {-160, 0}, .size = {240, 240}});
    Kit::Panel(root.get(), "imgRender2", {.anchor = {0.5f, 0.5f}, .position = {160, 0}, .size = {240, 240}});
    Kit::Label(root.get(), "loadingText", {.anchor = {0.5f, 0.35f}, .position = {0, 0}, .size = {800, 120}}, "LOADING", 70);
    root->add<LoadingPopup>()->UILayer_ = eUILayer::AlwaysOnTop;
    return root;
}

void LoadingPopup::onCreate() {
    imgRender1 = Kit::PartAs<eng::UIImage>(object(), "imgRender1");
    imgRender2 = Kit::PartAs<eng::UIImage>(object(), "imgRender2");
}

void LoadingPopup::Init(const InitParams&) {
    isShow = true;
    startTime = engine().time().unscaledTime;
    stopAllRoutines();
    startRoutine(Swap());
}

void LoadingPopup::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

eng::Routine LoadingPopup::Swap() {
    bool flag = true;
    for (;;) {
        if (eng::UIImage* a = imgRender1.get()) a->color = flag ? spriteBlue[0] : spriteBlue[1];
        if (eng::UIImage* b = imgRender2.get()) b->color = flag ? spriteRed[1] : spriteRed[0];
        co_await eng::wait::realSeconds(kSwapSeconds);
        flag = !flag;
    }
}

} // namespace Quorrel
