#pragma once
// Pointer events. A screen's component receives them by deriving from the handler
// interfaces it needs; the UI system sends each event to the first object, from the
// topmost element under the pointer up through its parents, that has a handler for it.
#include "engine/core/object.h"

namespace eng {

class RectTransform;

struct PointerEvent {
    int pointerId = -1;             // touch id, or -1 for the mouse
    Vec2 position{0, 0};            // pixels, origin top left
    Vec2 delta{0, 0};               // pixels moved since the last event
    Vec2 pressPosition{0, 0};       // pixels, where it went down
    SceneObject* hit = nullptr;     // the element under the pointer (may be null on up or drag)
    SceneObject* pressed = nullptr; // what took the press
    bool dragging = false;
    Vec2 scroll{0, 0}; // wheel notches of a scroll event (+y away from the user)

    // The position in an element's units (last UI pass); false when it cannot be mapped.
    bool localPosition(const RectTransform& rt, Vec2& local) const;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};
// The mouse wheel or a touchpad's two-finger scroll over the element.
class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEvent& e) = 0;
};
// Drags begin once the pointer has moved the UI system's threshold from where it went
// down (or at its first move when useDragThreshold is false: joysticks).
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent& e) = 0;
    virtual void onEndDrag(const PointerEvent&) {}
    virtual bool useDragThreshold() const { return true; }
};

} // namespace eng
