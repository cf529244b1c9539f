/*
 * Turns a fill fraction into a sideways offset of the bar's rectangle, with tweens going through
 * the same setter so that fraction and position stay in step.
 */
#include "ui/screens/my_progress.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace Quorrel {

void MyProgress::onCreate() {
    readParent();
    setFillAmount(_fillAmount); // a fill set before the bar woke up
}

void MyProgress::readParent() {
    if (eng::SceneObject* p = object()->parent())
        if (auto* rt = p->get<eng::RectTransform>()) _parentWidth = rt->sizeDelta.x;
}

void MyProgress::setFillAmount(float value) {
    // Covers a call made before onCreate, and tries again while the parent has no width yet.
    if (_parentWidth <= 0) readParent();
    _fillAmount = std::clamp(value, 0.0f, 1.0f);
    // With a width of 500 and a fill of 0.3, x is -(500 - 150) = -350.
    if (auto* rt = object()->get<eng::RectTransform>())
        rt->anchoredPosition.x = -(_parentWidth - _parentWidth * _fillAmount);
}

eng::TweenHandle MyProgress::DOFillAmount(float end, float duration) {
    eng::Ref<MyProgress> self(this);
    return engine().tweens().tweenValue(_fillAmount, std::clamp(end, 0.0f, 1.0f), duration,
                                        [self](float v) {
                                            if (MyProgress* p = self.get()) p->setFillAmount(v);
                                        },
                                        {.target = this});
}

} // namespace Quorrel
