/*
 * Turns one pointer's position inside a zone into a deflection no longer than 1 and moves the
 * background and handle to match. A press claims the pointer and brings the background under it,
 * drags measure from the background's centre, and release frees the pointer and puts the
 * background back at rest. The driver's deflection is stored apart from the thumb's and value()
 * picks between them, so either can change while the other is in force.
 */
#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/sprites.h"

namespace eng {

// Scales the whole vector, so the direction survives: offset {300, 400} with radius 100 gives {3,
// 4}, length 5, and then {0.6, 0.8}. Past the dead zone the value is not rescaled, so it starts at
// deadZone's length and not at 0.
Vec2 joystickValue(Vec2 offset, float radius, float deadZone) {
    if (radius <= 0) return {0, 0};
    Vec2 v = offset / radius;
    const float len = glm::length(v);
    if (len > 1) v /= len;
    if (len < deadZone) return {0, 0};
    return v;
}

void Joystick::onEnable() {
    value_ = {0, 0};
    pointerId_ = kNone;
    showAt(restPosition, !hideWhenReleased || external_);
    setHandle(value());
}

void Joystick::onDisable() {
    value_ = {0, 0};
    pointerId_ = kNone;
}

void Joystick::setExternal(float x, float y) {
    external_ = true;
    externalValue_ = joystickValue({x, y}, 1, 0);
    if (pointerId_ == kNone) showAt(restPosition, true);
    setHandle(externalValue_);
}

// The thumb's own value kept updating during the hold, so a drag still in progress takes the
// handle back at once.
void Joystick::clearExternal() {
    external_ = false;
    externalValue_ = {0, 0};
    if (pointerId_ == kNone) showAt(restPosition, !hideWhenReleased);
    setHandle(value_);
}

void Joystick::showAt(Vec2 zoneLocal, bool visible) {
    RectTransform* bg = background.get();
    if (!bg) return;
    bg->anchorMin = bg->anchorMax = {0, 0};
    bg->pivot = {0.5f, 0.5f};
    bg->anchoredPosition = zoneLocal;
    bg->object()->setActive(visible);
}

void Joystick::setHandle(Vec2 v) {
    RectTransform* bg = background.get();
    RectTransform* h = handle.get();
    if (!bg || !h) return;
    h->anchorMin = h->anchorMax = h->pivot = {0.5f, 0.5f};
    h->anchoredPosition = v * (bg->sizeDelta.x * 0.5f * handleRange);
}

void Joystick::onPointerDown(const PointerEvent& e) {
    if (pointerId_ != kNone) return; // one thumb at a time
    const RectTransform* zone = object()->get<RectTransform>();
    Vec2 local;
    if (!zone || !zone->screenToLocal(e.position, local)) return;
    pointerId_ = e.pointerId;
    showAt(local - zone->rect().min(), true);
    // The background moved this frame; its mapping follows the zone's exactly.
    value_ = {0, 0};
    setHandle(value());
}

void Joystick::follow(Vec2 screen) {
    const RectTransform* zone = object()->get<RectTransform>();
    const RectTransform* bg = background.get();
    Vec2 local;
    if (!zone || !bg || !zone->screenToLocal(screen, local)) return;
    // Built from the position last written to the background and the zone's mapping, since the
    // background's own mapping dates from the last UI pass.
    const Vec2 centre = zone->rect().min() + bg->anchoredPosition;
    value_ = joystickValue(local - centre, bg->sizeDelta.x * 0.5f * handleRange, deadZone);
    setHandle(value());
}

void Joystick::onDrag(const PointerEvent& e) {
    if (e.pointerId == pointerId_) follow(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = kNone;
    value_ = {0, 0};
    showAt(restPosition, !hideWhenReleased || external_);
    setHandle(value());
}

Joystick* Joystick::create(SceneObject& parent, float diameter) {
    SceneObject* zoneObj = parent.createChild("Joystick");
    auto* zoneRt = zoneObj->add<RectTransform>();
    zoneRt->anchorMin = {0, 0};
    zoneRt->anchorMax = {1, 0.45f};
    zoneRt->setOffsetMin({0, 0});
    zoneRt->setOffsetMax({0, 0});
    auto* zoneImg = zoneObj->add<UIImage>();
    zoneImg->color = {1, 1, 1, 0};
    auto* joy = zoneObj->add<Joystick>();

    SceneObject* bgObj = zoneObj->createChild("Background");
    auto* bgRt = bgObj->add<RectTransform>();
    bgRt->sizeDelta = {diameter, diameter};
    auto* bgImg = bgObj->add<UIImage>();
    bgImg->sprite = sprites::ring(256, 18);
    bgImg->color = {1, 1, 1, 0.6f};
    // Kept out of raycasts so that presses land on the zone, whose object holds the Joystick.
    bgImg->raycastTarget = false;

    SceneObject* hObj = bgObj->createChild("Handle");
    auto* hRt = hObj->add<RectTransform>();
    hRt->sizeDelta = {diameter * 0.42f, diameter * 0.42f};
    auto* hImg = hObj->add<UIImage>();
    hImg->sprite = sprites::circle(128);
    hImg->color = {1, 1, 1, 0.85f};
    hImg->raycastTarget = false;

    joy->background = bgRt;
    joy->handle = hRt;
    joy->restPosition = {diameter * 0.5f + 120, diameter * 0.5f + 200};
    return joy;
}

} // namespace eng
