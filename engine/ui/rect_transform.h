#pragma once
// Rectangle layout of UI elements. Canvas units, origin bottom left, y up, inside the
// parent's rectangle: anchors (0..1 of the parent) give a reference area, the pivot
// (0..1 of the element) is the point placed at anchoredPosition from the anchors, and
// sizeDelta is how much bigger the element is than the anchor area. The object's local
// scale and its rotation about z apply around the pivot (press-to-grow, pop-in, spinners).
#include "engine/core/object.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // x, y: bottom left corner
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public ComponentOf<RectTransform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0}; // canvas units from the anchor reference point to the pivot
    Vec2 sizeDelta{100, 100};    // canvas units

    // Corners relative to the anchor corners (the other way to say position and size).
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot); }
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // Fills the parent (anchors 0..1, zero offsets).
    void stretch(Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0});
    // Anchors and pivot at one point of the parent, with a size.
    void place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);

    // The rectangle inside a parent rectangle (both in the parent's units).
    Rect computeRect(const Rect& parent) const;

    // From the last UI pass: the rectangle in the element's own units, and its mapping to
    // screen pixels (a 3x3 homography: affine for screen canvases, projective in the world).
    const Rect& rect() const { return rect_; }
    const glm::mat3& toScreen() const { return toScreen_; }
    Vec2 localToScreen(Vec2 local) const;
    // False when the point cannot be mapped (behind a world canvas's camera).
    bool screenToLocal(Vec2 screen, Vec2& local) const;
    // The four corners on screen, clockwise from the top left.
    void screenCorners(Vec2 (&out)[4]) const;

    // --- written by the UI pass
    void setComputed(const Rect& r, const glm::mat3& toScreen);

  private:
    Rect rect_;
    glm::mat3 toScreen_{1.0f};
    glm::mat3 fromScreen_{1.0f};
};

// Maps a point through a 3x3 homography.
Vec2 mapPoint(const glm::mat3& m, Vec2 p);

} // namespace eng
