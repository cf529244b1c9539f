#pragma once
// The on-screen joystick, floating: put it on a zone element (a raycast-target image,
// usually clear) with a background circle and a handle as children. It appears where the
// thumb goes down inside the zone, the handle follows the thumb up to the background's
// radius, and the two axes read -1..1 (y up). setExternal() holds it at a deflection for
// the driver until cleared.
#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class SceneObject;

class Joystick : public ComponentOf<Joystick>,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public DragHandler {
  public:
    Ref<RectTransform> background; // a child of the zone; its width is the diameter
    Ref<RectTransform> handle;     // a child of the background
    float handleRange = 1;         // fraction of the background's radius the handle may go
    float deadZone = 0;            // deflections below this read 0
    bool hideWhenReleased = true;
    Vec2 restPosition{0, 0}; // background centre, zone units from its bottom left, when idle

    Vec2 value() const { return external_ ? externalValue_ : value_; }
    float horizontal() const { return value().x; }
    float vertical() const { return value().y; }
    bool held() const { return pointerId_ != kNone || external_; }

    // The driver's hold: overrides the thumb until clearExternal().
    void setExternal(float x, float y);
    void clearExternal();
    bool external() const { return external_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool useDragThreshold() const override { return false; }

    // Builds a zone filling parent's lower part with a background and handle drawn in code.
    static Joystick* create(SceneObject& parent, float diameter = 300);

  protected:
    void onEnable() override;
    void onStart() override { onEnable(); } // parts are usually wired after the component is added
    void onDisable() override;

  private:
    static constexpr int kNone = -1000;
    void follow(Vec2 screen);
    void showAt(Vec2 zoneLocal, bool visible);
    void setHandle(Vec2 v);

    Vec2 value_{0, 0};
    Vec2 externalValue_{0, 0};
    bool external_ = false;
    int pointerId_ = kNone;
};

// Clamps a deflection to the unit circle and applies a dead zone.
Vec2 joystickValue(Vec2 offset, float radius, float deadZone);

} // namespace eng
