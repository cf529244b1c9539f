/*
 * Drives small UI motions, some by tweens started on enable, others by per-frame updates on the
 * engine's unscaled clock. Press growth and the feedback effects keep a progress value and step it
 * each frame. Pulse and Spin keep none and derive their pose from absolute time, so instances with
 * equal settings move in step. Feedback subclasses supply begin, which stores the resting look,
 * and apply, which must restore it at t = 1.
 */
#include "ui/screens/ui_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

// --- press to grow

void UIButtonScaleOnTouch::onCreate() {
    mButton = object()->get<eng::Button>();
    // With neither a button nor a toggle, mButton stays empty and a press has no effect.
    if (!mButton) mButton = object()->get<eng::Toggle>();
    // Read once, so the object must already have its resting scale at creation; onEnable returns
    // to this value.
    mOriginScale = object()->localScale();
    mScaleTo = mOriginScale * ScaleRatio;
}

void UIButtonScaleOnTouch::onEnable() {
    object()->setLocalScale(mOriginScale);
    mScaleProgress = 0;
    mOnSelect = false;
}

void UIButtonScaleOnTouch::onDisable() {
    mOnSelect = false;
}

void UIButtonScaleOnTouch::onPointerDown(const eng::PointerEvent&) {
    eng::Selectable* b = mButton.get();
    mOnSelect = b && b->isInteractable();
}

void UIButtonScaleOnTouch::onPointerUp(const eng::PointerEvent&) {
    mOnSelect = false;
}

void UIButtonScaleOnTouch::onUpdate(float) {
    const float step = ScaleSpeed > 0 ? engine().time().unscaledDeltaTime / ScaleSpeed : 1.0f;
    const float before = mScaleProgress;
    // With 0.016 s frames and a ScaleSpeed of 0.08 the step is 0.2, so full size takes five
    // frames. A release midway shrinks from the size reached, without a jump.
    mScaleProgress = std::clamp(mScaleProgress + (mOnSelect ? step : -step), 0.0f, 1.0f);
    if (mScaleProgress != before) object()->setLocalScale(glm::mix(mOriginScale, mScaleTo, mScaleProgress));
}

// --- pop-in

void ScaleOnEnable::onEnable() {
    eng::SceneObject* o = object();
    // A pop-in still running from an earlier enable would fight the new one over the scale.
    engine().tweens().killAll(o);
    o->setLocalScale({0, 0, 0});
    endsAt_ = engine().time().unscaledTime + kSeconds;
    blocked_ = true;
    Orvane::UI::Kit::TakePresses(*o, false);
    engine().tweens().to([o] { return o->localScale(); }, [o](const eng::Vec3& s) { o->setLocalScale(s); },
                         eng::Vec3(1, 1, 1),
                         {.duration = kSeconds, .ease = eng::Ease::OutBack, .unscaled = true, .target = o});
}

void ScaleOnEnable::onDisable() {
    // onUpdate may not get to hand the presses back once the object is disabled mid pop-in, so it
    // is done here.
    if (blocked_) Orvane::UI::Kit::TakePresses(*object(), true);
    blocked_ = false;
}

void ScaleOnEnable::onUpdate(float) {
    // The two differ only on the frame where the pop-in ends, so TakePresses is called on a change
    // and not every frame.
    if (blocked_ == running()) return;
    blocked_ = !blocked_;
    Orvane::UI::Kit::TakePresses(*object(), !blocked_);
}

bool ScaleOnEnable::running() const {
    return isActiveAndEnabled() && engine().time().unscaledTime < endsAt_;
}

bool ScaleOnEnable::AnyRunningAt(const eng::SceneObject& object) {
    for (const eng::SceneObject* o = &object; o; o = o->parent())
        if (const ScaleOnEnable* s = o->get<ScaleOnEnable>(); s && s->running()) return true;
    return false;
}

// --- idle motions

void Pulse::onUpdate(float) {
    constexpr float kTwoPi = 6.2831853f;
    const double t = engine().time().unscaledTime;
    // With a period of 1.2, t = 0 gives 1 and t = 0.6 gives 1 + amount. The remainder is taken in
    // double before narrowing, which keeps the motion smooth after a long run.
    const float s =
        1 + amount * 0.5f * (1 - std::cos(static_cast<float>(std::fmod(t, period) / period) * kTwoPi));
    object()->setLocalScale({s, s, 1});
}

void Spin::onUpdate(float) {
    const float a = static_cast<float>(std::fmod(engine().time().unscaledTime * degreesPerSecond, 360.0));
    object()->setLocalEuler({0, 0, a});
}

// --- feedback

void FeedbackEffect::Play() {
    // begin is skipped while playing; otherwise a replay would store a half-moved look as the
    // rest.
    if (!playing() && !begin()) return;
    left_ = seconds;
}

void FeedbackEffect::onUpdate(float) {
    if (!playing()) return;
    left_ = std::max(0.0f, left_ - static_cast<float>(engine().time().unscaledDeltaTime));
    // With 0.1 of 0.4 seconds left, t is 0.75. The frame that brings left_ to 0 passes exactly 1,
    // which restores the rest.
    apply(seconds > 0 && left_ > 0 ? 1 - left_ / seconds : 1);
}

void FeedbackEffect::onDisable() {
    if (!playing()) return;
    left_ = 0;
    apply(1);
}

bool Shake::begin() {
    auto* rt = object()->get<eng::RectTransform>();
    if (rt) restX_ = rt->anchoredPosition.x;
    return rt != nullptr;
}

void Shake::apply(float t) {
    // Four swings that die away.
    if (auto* rt = object()->get<eng::RectTransform>())
        rt->anchoredPosition.x =
            t < 1 ? restX_ + amplitude * (1 - t) * std::sin(t * 8 * 3.14159265f) : restX_;
}

bool Flash::begin() {
    auto* g = object()->get<eng::UIImage>();
    if (g) rest_ = g->color;
    return g != nullptr;
}

void Flash::apply(float t) {
    auto* g = object()->get<eng::UIImage>();
    if (!g) return;
    const float k = t < 1 ? std::abs(std::sin(t * 2 * 3.14159265f)) : 0; // up and down twice
    // Alpha comes from the resting colour, so a flash never changes how transparent the image is.
    g->color = {glm::mix(rest_.r, color.r, k), glm::mix(rest_.g, color.g, k), glm::mix(rest_.b, color.b, k),
                rest_.a};
    if (t >= 1) g->color = rest_;
}

void DropOnEnable::onEnable() {
    auto* rt = object()->get<eng::RectTransform>();
    if (!rt) return;
    engine().tweens().killAll(rt);
    const float restY = rt->anchoredPosition.y;
    rt->anchoredPosition.y = restY + height;
    engine().tweens().to(&rt->anchoredPosition.y, restY,
                         {.duration = seconds, .ease = eng::Ease::OutBack, .unscaled = true, .target = rt});
}

} // namespace Quorrel
