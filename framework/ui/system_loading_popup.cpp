/*
 * Builds a dark full-screen backdrop with a centre label and animates the label's dots from real
 * time. Whoever creates the cover shows and hides it by switching its object on and off.
 */
#include "framework/ui/system_loading_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Orvane::UI {
namespace {

constexpr float kBackdropAlpha = 0.75f;
constexpr float kFontSize = 80; // at a 1080-unit short side
constexpr float kReference = 1080;

} // namespace

// Adds a dot each second and starts again after three: at 7.5 s the remainder is 1.5, giving two
// dots and one space. The spaces keep the text at ten characters.
std::string SystemLoadingPopup::WaitTextAt(double unscaledTime) {
    const double t = std::fmod(unscaledTime, 3.0);
    std::string s = "Loading.";
    s += t >= 1 ? "." : " ";
    s += t >= 2 ? "." : " ";
    return s;
}

SystemLoadingPopup* SystemLoadingPopup::Create(eng::SceneObject& parent) {
    eng::Scene* scene = parent.scene();
    eng::SceneObject* root = scene->create("SystemLoadingPopup", &parent);
    root->add<eng::RectTransform>()->stretch();
    root->setLocalPosition({0, 0, 0});
    root->setLocalScale({1, 1, 1});
    eng::SceneObject* bg = scene->create("Background", root);
    bg->add<eng::RectTransform>()->stretch();
    bg->add<eng::UIImage>()->color = {0, 0, 0, kBackdropAlpha};
    eng::SceneObject* label = scene->create("WaitText", root);
    label->add<eng::RectTransform>()->stretch();
    // Scales with the short side of the "UI" area: 720 units give 80 * 720 / 1080 = 53.3. Without
    // a measured width it stays 80. It is worked out once, at creation.
    float size = kFontSize;
    if (eng::SceneObject* ui = parent.findChild("UI"))
        if (auto* rt = ui->get<eng::RectTransform>(); rt && rt->rect().width > 0)
            size = kFontSize * std::min(rt->rect().width, rt->rect().height) / kReference;
    eng::Text* text = label->add<eng::Text>("Loading...", size);
    text->wrap = false;
    text->color = {1, 1, 1, 1};
    SystemLoadingPopup* cover = root->add<SystemLoadingPopup>();
    cover->mWaitText = text;
    return cover;
}

void SystemLoadingPopup::onUpdate(float) {
    // Repeated every frame so that siblings added later cannot cover it.
    object()->setAsLastSibling();
    if (eng::Text* t = mWaitText.get()) t->text = WaitTextAt(engine().time().unscaledTime);
}

} // namespace Orvane::UI
