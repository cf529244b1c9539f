/*
 * Turns pointer positions on a bar into a fill and the fill into a star count, with a looping hint
 * before the first touch. Init starts the hint and clears the choice. A press or the start of a
 * drag stops the hint before writing the fill, because the tween writes the same fill. numStar is
 * set on a press and again when a drag ends, so it lags behind the fill in between.
 */
#include "ui/screens/star_group_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Quorrel {

int StarGroupController::StarsFor(float fill) {
    // A fill of 0.5 gives floor(2.5) + 1 = 3, and an empty bar still gives 1.
    return static_cast<int>(std::floor(fill * 10 * 0.5f)) + 1;
}

float StarGroupController::fill() const {
    return starFill ? starFill->fillAmount : 0;
}

void StarGroupController::setFill(float value) {
    if (eng::UIImage* f = starFill.get()) f->fillAmount = value;
}

void StarGroupController::placeHand() {
    eng::SceneObject* h = hand.get();
    eng::RectTransform* bar = rect.get();
    if (!h || !bar) return;
    if (auto* rt = h->get<eng::RectTransform>()) rt->anchoredPosition = {fill() * bar->sizeDelta.x, 0};
}

void StarGroupController::Init() {
    // Ends a loop left from an earlier Init, which would otherwise write the fill alongside the
    // new one.
    StopAnim();
    setFill(0);
    // The loop has no end of its own, so its callback checks this Ref on each step instead of
    // relying on a bare pointer.
    eng::Ref<StarGroupController> self(this);
    hint_ = engine().tweens().tweenValue(0.0f, 1.0f, kHintSeconds,
                                         [self](float v) {
                                             if (StarGroupController* s = self.get()) {
                                                 s->setFill(v);
                                                 s->placeHand();
                                             }
                                         },
                                         {.ease = eng::Ease::OutQuad,
                                          .loops = -1,
                                          .loopType = eng::LoopType::Restart,
                                          .unscaled = true,
                                          .target = this});
    if (eng::SceneObject* h = hand.get()) h->setActive(true);
    numStar = -1;
}

void StarGroupController::StopAnim() {
    if (hint_) engine().tweens().kill(hint_);
    hint_ = {};
    if (eng::SceneObject* h = hand.get()) h->setActive(false);
}

// Leaves the hand's active state alone; the hint does not resume on enable, only through Init.
void StarGroupController::onDisable() {
    if (hint_) engine().tweens().kill(hint_);
    hint_ = {};
}

void StarGroupController::setFillFromPointer(const eng::PointerEvent& e) {
    eng::RectTransform* bar = rect.get();
    eng::Vec2 local;
    if (!bar || !e.localPosition(*bar, local)) return;
    const eng::Rect& r = bar->rect();
    const float width = r.width;
    if (width <= 0) return;
    // Measured from the bar's left edge: with r.x = -300 and a width of 600, a local x of 0 gives
    // 0.5.
    setFill(std::clamp((local.x - r.x) / width, 0.0f, 1.0f));
}

void StarGroupController::onPointerDown(const eng::PointerEvent& e) {
    StopAnim();
    setFillFromPointer(e);
    numStar = StarsFor(fill());
    setFill(static_cast<float>(numStar) / 5.0f);
}

void StarGroupController::onBeginDrag(const eng::PointerEvent& e) {
    StopAnim();
    setFillFromPointer(e);
}

void StarGroupController::onDrag(const eng::PointerEvent& e) {
    setFillFromPointer(e);
}

void StarGroupController::onEndDrag(const eng::PointerEvent&) {
    numStar = StarsFor(fill());
    eng::log::info("Num star: {}", numStar);
}

} // namespace Quorrel
