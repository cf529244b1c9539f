#pragma once
// The rate popup's five-star bar: a fill over five stars that the player taps or drags
// to choose 1 to 5 stars, with a pointing hand sweeping along it as a hint until then.
// A tap snaps the fill to whole stars; a drag keeps it where it ends. A fill of exactly 1
// counts as 6 (treated as a top rating).
#include "engine/core/tween.h"
#include "engine/ui/events.h"
#include "engine/ui/image.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class StarGroupController : public Orvane::UI::UICompOf<StarGroupController>,
                            public eng::PointerDownHandler,
                            public eng::DragHandler {
  public:
    static constexpr float kHintSeconds = 1; // one sweep of the hand

    eng::Ref<eng::UIImage> starFill;   // horizontal fill, 0..1
    eng::Ref<eng::SceneObject> hand;   // the pointing-hand hint
    eng::Ref<eng::RectTransform> rect; // the bar
    int numStar = -1;                  // -1: nothing chosen yet

    // The stars a fill stands for: floor(fill * 5) + 1.
    static int StarsFor(float fill);

    void Init();
    void StopAnim();
    float fill() const;

    void onPointerDown(const eng::PointerEvent& e) override;
    void onBeginDrag(const eng::PointerEvent& e) override;
    void onDrag(const eng::PointerEvent& e) override;
    void onEndDrag(const eng::PointerEvent& e) override;

  protected:
    void onDisable() override;

  private:
    void setFill(float value);
    void setFillFromPointer(const eng::PointerEvent& e);
    void placeHand();
    eng::TweenHandle hint_;
};

} // namespace Quorrel
