/*
 * Shows one line of text on a dark pill that rises and fades, then closes itself. Init sets the
 * text and the start time, and onUpdate works out height, alpha and closing from the time passed
 * since then.
 */
#include "ui/screens/float_text_popup.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "shell/game/global_info.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {
constexpr float kRise = 140; // canvas units the message floats up while it shows
} // namespace

std::unique_ptr<eng::SceneObject> FloatTextPopup::Build() {
    auto root = Kit::Root(GlobalInfo::FloatTextPopup);
    eng::SceneObject* anim = Kit::Group(root.get(), "floatAnimation",
                                        {.anchor = {0.5f, 0.6f}, .position = {0, 0}, .size = {900, 160}});
    // One group alpha fades pill and text together, and presses pass through to whatever is below.
    anim->add<eng::CanvasGroup>()->blocksRaycasts = false;
    Kit::Panel(anim, "Pill", Kit::At(0, 0, 900, 150), {0.02f, 0.04f, 0.12f, 0.78f}, 75);
    Kit::Label(anim, "floatText", Kit::At(0, 2, 840, 140), "", 62, Kit::Palette::White, 4,
               Kit::Palette::Night);
    root->add<FloatTextPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void FloatTextPopup::onCreate() {
    floatText = Kit::PartAs<eng::Text>(object(), "floatText");
    floatAnimation = Kit::Part(object(), "floatAnimation");
}

void FloatTextPopup::Init(const InitParams& p) {
    Kit::SetText(floatText, Param<std::string>(p, 0, "", "FloatTextPopup"));
    Kit::SetActive(floatAnimation, true);
    startTime = engine().time().time;
}

void FloatTextPopup::onUpdate(float) {
    const double shown = engine().time().time - startTime;
    if (eng::SceneObject* a = floatAnimation.get()) {
        // Floats up and fades over its half second.
        const float t = std::clamp(static_cast<float>(shown / kShowSeconds), 0.0f, 1.0f);
        // Halfway, at 0.25 s, t is 0.5: the message is 70 units up with alpha 0.75. Squaring t
        // keeps it readable early and fades it faster towards the end.
        if (auto* rt = a->get<eng::RectTransform>()) rt->anchoredPosition.y = kRise * t;
        if (auto* g = a->get<eng::CanvasGroup>()) g->alpha = 1 - t * t;
    }
    if (shown > kShowSeconds) Pop();
}

} // namespace Quorrel
