#pragma once
// The loading cover shown while a mode scene loads: a blue contestant and a red guard
// that swap between their two pictures every 0.5 s, in opposite time.
#include "engine/ui/image.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class LoadingPopup : public Orvane::UI::UIMenuOf<LoadingPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isShow = false;
    static constexpr float kSwapSeconds = 0.5f;

    double startTime = 0; // unscaled seconds at opening
    eng::Ref<eng::UIImage> imgRender1;
    eng::Ref<eng::UIImage> imgRender2;
    // The two pictures of each figure (arms up, arms down).
    eng::Sprite spriteBlue[2];
    eng::Sprite spriteRed[2];

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;

  protected:
    void onCreate() override;

  private:
    eng::Routine Swap();
};

} // namespace Quorrel
