#pragma once
// "FloatTextPopup": a short message that closes itself after half a second. Init takes [text].
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class FloatTextPopup : public Orvane::UI::UIMenuOf<FloatTextPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static constexpr float kShowSeconds = 0.5f;

    eng::Ref<eng::Text> floatText;
    eng::Ref<eng::SceneObject> floatAnimation;
    double startTime = 0; // scaled seconds at opening

    void Init(const Orvane::UI::InitParams& initParams) override;

  protected:
    void onCreate() override;
    void onUpdate(float dt) override;
};

} // namespace Quorrel
