/*
 * Turns pointer events into a pressed flag and a tint, and keeps a toggle's mark in step with its
 * state. The pointer handlers tint at once; onLateUpdate tints again, so changes to the public
 * fields or to a canvas group above show too. A click reaches the subclass through press() if the
 * element is interactable at that moment.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

bool PointerEvent::localPosition(const RectTransform& rt, Vec2& local) const {
    return rt.screenToLocal(position, local);
}

bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const SceneObject* o = object(); o; o = o->parent())
        if (const CanvasGroup* g = o->get<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

void Selectable::onPointerDown(const PointerEvent&) {
    pressed_ = isInteractable();
    applyTint();
}
void Selectable::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    applyTint();
}
void Selectable::onPointerClick(const PointerEvent&) {
    if (isInteractable()) press();
}
void Selectable::onDisable() {
    pressed_ = false;
}

void Selectable::onLateUpdate(float) {
    applyTint();
}

void Selectable::applyTint() {
    Graphic* g = targetGraphic ? targetGraphic.get() : object()->get<Graphic>();
    if (!g) return;
    g->tint = !isInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // The state is stored before the signal goes out, so listeners that read isOn() get the new
    // value.
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

} // namespace eng
