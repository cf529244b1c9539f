#include "ui/screens/float_text_popup.h"

#include "engine/core/engine.h"
#include "shell/game/global_info.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

std::unique_ptr<eng::SceneObject> FloatTextPopup::Build() {
    auto root = Kit::Root(GlobalInfo::FloatTextPopup);
    eng::SceneObject* anim = Kit::Group(root.get(), "floatAnimation", {.anchor = {0.5f, 0.6f}, .position = {0, 0}, .size = {900, 160}});
    Kit::Label(anim, "floatText", {.anchor = {0.5f, 0.5f}, .position = {0, 0}, .size = {900, 160}}, "", 60);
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
    if (engine().time().time - startTime > kShowSeconds) Pop();
}

} // namespace Quorrel
