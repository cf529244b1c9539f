/*
 * Converts between the ways of stating an element's rectangle, and between its own units and
 * screen pixels. The layout fields go through computeRect() to give a rectangle in the parent's
 * units. The screen mappings use only what setComputed() last stored, so they do not see later
 * edits to the fields until it runs again.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace eng {

Vec2 mapPoint(const glm::mat3& m, Vec2 p) {
    const Vec3 h = m * Vec3(p, 1.0f);
    const float w = std::abs(h.z) < 1e-12f ? 1e-12f : h.z;
    return {h.x / w, h.y / w};
}

// Keeps the opposite corner, so offsetMax() is read before sizeDelta changes. On one axis with a
// maximum of 100 and pivot 0.5, v = 20 gives size 80 and position 60.
void RectTransform::setOffsetMin(Vec2 v) {
    const Vec2 max = offsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + sizeDelta * pivot;
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 min = offsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::stretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    setOffsetMin(insetMin);
    setOffsetMax(-insetMax);
}

void RectTransform::place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect RectTransform::computeRect(const Rect& parent) const {
    const Vec2 a0 = parent.min() + anchorMin * parent.size();
    const Vec2 a1 = parent.min() + anchorMax * parent.size();
    const Vec2 size = (a1 - a0) + sizeDelta;
    // With a parent 200 wide at 0, anchors 0 and 1, pivot 0.5, position -5 and sizeDelta -30, the
    // pivot lands at 95, the width is 170 and the left edge is at 10.
    const Vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition;
    const Vec2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::setComputed(const Rect& r, const glm::mat3& toScreen) {
    rect_ = r;
    toScreen_ = toScreen;
    fromScreen_ = glm::inverse(toScreen);
}

Vec2 RectTransform::localToScreen(Vec2 local) const {
    return mapPoint(toScreen_, local);
}

bool RectTransform::screenToLocal(Vec2 screen, Vec2& local) const {
    const Vec3 h = fromScreen_ * Vec3(screen, 1.0f);
    if (!std::isfinite(h.x) || std::abs(h.z) < 1e-12f) return false;
    // A world canvas seen from behind maps onto a negative w; no real point is there.
    if ((toScreen_ * Vec3(h.x / h.z, h.y / h.z, 1.0f)).z <= 0) return false;
    local = {h.x / h.z, h.y / h.z};
    return true;
}

void RectTransform::screenCorners(Vec2 (&out)[4]) const {
    out[0] = localToScreen({rect_.x, rect_.y + rect_.height});
    out[1] = localToScreen({rect_.x + rect_.width, rect_.y + rect_.height});
    out[2] = localToScreen({rect_.x + rect_.width, rect_.y});
    out[3] = localToScreen({rect_.x, rect_.y});
}

} // namespace eng
