#pragma once
// The loading cover shown while a mode scene loads: two pictures that swap every 0.5 s.
#include "engine/ui/image.h"
#include "ui/stack/base_ui_menu.h"

namespace Quorrel {

class LoadingPopup : public Orvane::UI::UIMenuOf<LoadingPopup> {
public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isShow = false;
    static constexpr float kSwapSeconds = 0.5f;

    double startTime = 0; // unscaled seconds at opening
    eng::Ref<eng::UIImage> imgRender1;
    eng::Ref<eng::UIImage> imgRender2;
    // The two pictures of each kind (drawn as tints until the art lands).
    eng::Color spriteBlue[2] = {{0.2f, 0.45f, 0.95f, 1}, {0.1f, 0.25f, 0.6f, 1}};
    eng::Color spriteRed[2] = {{0.95f, 0.25f, 0.3f, 1}, {0.6f, 0.1f, 0.15f, 1}};

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;

protected:
    void onCreate() override;

private:
    eng::Routine Swap();
};

} // namespace Quorrel
