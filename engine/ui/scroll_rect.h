#pragma once
// A scrolling list: put it on the viewport (with a RectMask and a raycast-target image),
// its content as a child. Dragging moves the content; released, it glides on and slows
// (inertia), and it never leaves its bounds (clamped) or springs back into them (elastic).
// The mouse wheel and a touchpad's two-finger scroll move it too, never past its ends.
#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"

namespace eng {

enum class ScrollMovement { Clamped, Elastic };

class ScrollRect : public ComponentOf<ScrollRect>,
                   public DragHandler,
                   public PointerDownHandler,
                   public ScrollHandler {
  public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1f; // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second of gliding
    Vec2 velocity{0, 0};             // canvas units per second
    float scrollSensitivity = 160;   // canvas units per wheel notch

    // 0 at the bottom, 1 at the top of the content (vertical lists).
    float verticalPosition() const;
    void setVerticalPosition(float t);
    bool dragging() const { return dragging_; }

    void onPointerDown(const PointerEvent&) override { velocity = {0, 0}; }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onScroll(const PointerEvent& e) override;

  protected:
    void onLateUpdate(float dt) override;

  private:
    // How far the content must move to be back in bounds (units), for a content position.
    Vec2 outOfBounds(Vec2 delta = {0, 0}) const;
    Vec2 contentPosition(Vec2 local) const;
    bool viewLocal(const PointerEvent& e, Vec2& local) const;

    bool dragging_ = false;
    Vec2 dragStartPointer_{0, 0};
    Vec2 dragStartContent_{0, 0};
    Vec2 lastPos_{0, 0};
    double lastDragTime_ = 0;
};

// Lays its active children out in a column (or a row), top to bottom, using each
// child's own height, and can size itself to fit them (the content of a ScrollRect).
class ListLayout : public ComponentOf<ListLayout> {
  public:
    bool vertical = true;
    float spacing = 0;         // units between children
    Vec4 padding{0, 0, 0, 0};  // left, bottom, right, top
    bool stretchAcross = true; // children fill the width of a column (height of a row)
    bool fitContent = true;    // this element's length follows its children

    // Places the children; the UI pass calls it before laying out this element.
    void arrange();
};

} // namespace eng
