#pragma once
// A horizontal bar filled by sliding its own rectangle inside its parent: full at x = 0,
// empty one parent width to the left.
#include "engine/core/tween.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class MyProgress : public Orvane::UI::UICompOf<MyProgress> {
  public:
    float fillAmount() const { return _fillAmount; }
    void setFillAmount(float value);
    // Tweens the fill from where it is to end (clamped) over duration seconds.
    eng::TweenHandle DOFillAmount(float end, float duration);

  protected:
    void onCreate() override;

  private:
    void readParent();
    float _parentWidth = 0;
    float _fillAmount = 1;
};

} // namespace Quorrel
