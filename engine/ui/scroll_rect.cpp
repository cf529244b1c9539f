/*
 * Scrolls content by writing its anchoredPosition, and stacks children into a column or row whose
 * length can set how far there is to scroll. Dragging places the content from the point where the
 * press began, while onLateUpdate() samples its speed; after release the same method glides or
 * springs it back using that velocity. Both lean on outOfBounds(), which reads the content's
 * current position, so a new position must be written before asking for its correction.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/engine.h"

namespace eng {

bool ScrollRect::viewLocal(const PointerEvent& e, Vec2& local) const {
    const RectTransform* rt = object()->get<RectTransform>();
    return rt && rt->screenToLocal(e.position, local);
}

// Returns the correction to add, per enabled axis, and 0 where the content covers the view. With a
// view from 0 to 400 and content from 30 to 1030, the gap at the low end gives -30.
Vec2 ScrollRect::outOfBounds(Vec2 delta) const {
    const RectTransform* view = object()->get<RectTransform>();
    const RectTransform* c = content.get();
    if (!view || !c) return {0, 0};
    const Rect v = view->rect();
    // The content's rectangle in the viewport's units (content is a direct child).
    Rect r = c->computeRect(v);
    r.x += delta.x;
    r.y += delta.y;
    Vec2 off{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const float vmin = v.min()[axis], vmax = v.max()[axis];
        const float cmin = r.min()[axis], cmax = r.max()[axis];
        if (cmax - cmin <= vmax - vmin) {
            // Shorter than the view: a column sits at the top, a row at the left.
            off[axis] = axis == 1 ? vmax - cmax : vmin - cmin;
        } else if (cmin > vmin) {
            off[axis] = vmin - cmin;
        } else if (cmax < vmax) {
            off[axis] = vmax - cmax;
        }
    }
    return off;
}

float ScrollRect::verticalPosition() const {
    const RectTransform* view = object()->get<RectTransform>();
    const RectTransform* c = content.get();
    if (!view || !c) return 1;
    const Rect v = view->rect(), r = c->computeRect(v);
    const float range = r.height - v.height;
    if (range <= 0) return 1;
    // With a view 400 high at 0 and content 1000 high, the range is 600: content at y -600 shows
    // its top and gives 1, and at -150 it gives 0.25. Content that fits the view reads as 1.
    return clamp01((v.y - r.y) / range);
}

void ScrollRect::setVerticalPosition(float t) {
    const RectTransform* view = object()->get<RectTransform>();
    RectTransform* c = content.get();
    if (!view || !c) return;
    const Rect v = view->rect(), r = c->computeRect(v);
    const float range = r.height - v.height;
    if (range <= 0) return;
    // Moves by the difference between the wanted and the present bottom edge, which works for
    // whatever anchors and pivot the content has.
    c->anchoredPosition.y += (v.y - clamp01(t) * range) - r.y;
    velocity = {0, 0};
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
    // From where the thumb went down, so the content keeps exactly under it.
    PointerEvent atPress = e;
    atPress.position = e.pressPosition;
    if (!content || !viewLocal(atPress, dragStartPointer_)) return;
    dragging_ = true;
    velocity = {0, 0};
    dragStartContent_ = content->anchoredPosition;
    lastPos_ = dragStartContent_;
    lastDragTime_ = engine().time().unscaledTime;
}

void ScrollRect::onDrag(const PointerEvent& e) {
    Vec2 local;
    if (!dragging_ || !content || !viewLocal(e, local)) return;
    Vec2 move = local - dragStartPointer_;
    if (!horizontal) move.x = 0;
    if (!vertical) move.y = 0;
    // Worked out from the start of the drag and not from the last event, so damping does not build
    // up and pulling back retraces the same path.
    Vec2 pos = dragStartContent_ + move;
    // Pulled past an edge: clamped stops there, elastic gives way less and less.
    content->anchoredPosition = pos;
    const Vec2 off = outOfBounds();
    if (movement == ScrollMovement::Clamped) {
        pos += off;
    } else {
        const RectTransform* view = object()->get<RectTransform>();
        const Vec2 size = view ? view->rect().size() : Vec2(1, 1);
        for (int a = 0; a < 2; ++a)
            if (off[a] != 0 && size[a] > 0) {
                const float over = -off[a];
                // Grows ever more slowly and stays below the view's size: pulled 100 past the edge
                // of a view 400 long, the content shows about 48 past it.
                const float damped = (1 - 1 / (std::abs(over) * 0.55f / size[a] + 1)) * size[a];
                pos[a] += off[a] + (over < 0 ? -damped : damped);
            }
    }
    content->anchoredPosition = pos;
}

// Velocity is kept, as it is what onLateUpdate() glides on.
void ScrollRect::onEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::onScroll(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c || dragging_) return;
    velocity = {0, 0};
    // The wheel turned away from the user shows what lies above: the content moves down.
    const Vec2 move{horizontal ? -e.scroll.x * scrollSensitivity : 0.0f,
                    vertical ? -e.scroll.y * scrollSensitivity : 0.0f};
    c->anchoredPosition += move;
    // Applied in elastic mode too, so the wheel stops dead at the ends with no spring.
    c->anchoredPosition += outOfBounds();
}

void ScrollRect::onLateUpdate(float) {
    RectTransform* c = content.get();
    if (!c) return;
    // Unscaled time keeps the list moving while game time is slowed or stopped.
    const float dt = engine().time().unscaledDeltaTime;
    if (dt <= 0) return;
    if (dragging_) {
        // Velocity from how the content moved while held, smoothed over frames.
        const Vec2 v = (c->anchoredPosition - lastPos_) / dt;
        // A thumb that rests before lifting pulls the velocity towards 0, so the list is not
        // flung. At 60 frames per second each sample weighs about 0.17.
        velocity = glm::mix(velocity, v, std::min(1.0f, dt * 10));
        lastPos_ = c->anchoredPosition;
        return;
    }
    Vec2 off = outOfBounds();
    Vec2 pos = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
            velocity[a] = 0;
            continue;
        }
        if (off[a] != 0 && movement == ScrollMovement::Elastic) {
            // Spring back: cover most of the gap within the elasticity time.
            const float k = 1 - std::exp(-dt / std::max(0.01f, elasticity * 0.5f));
            pos[a] += off[a] * k;
            if (std::abs(off[a]) < 0.5f) pos[a] += off[a] * (1 - k);
            velocity[a] = 0;
        } else if (inertia) {
            // Raising the rate to dt leaves the same share of the speed after a second at any
            // frame rate.
            velocity[a] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity[a]) < 1) velocity[a] = 0;
            pos[a] += velocity[a] * dt;
        } else {
            velocity[a] = 0;
        }
    }
    c->anchoredPosition = pos;
    if (movement == ScrollMovement::Clamped) {
        off = outOfBounds();
        if (off != Vec2(0, 0)) {
            c->anchoredPosition += off;
            for (int a = 0; a < 2; ++a)
                if (off[a] != 0) velocity[a] = 0;
        }
    }
}

// Walks a cursor from the leading edge. In a column with top and bottom padding 10, spacing 5 and
// children 40 and 60 long, they go at -10 and -55 and the total is 125. Skipped children leave no
// gap.
void ListLayout::arrange() {
    RectTransform* self = object()->get<RectTransform>();
    if (!self) return;
    const int along = vertical ? 1 : 0;
    float cursor = vertical ? padding.w : padding.x; // from the top (column) or left (row)
    bool first = true;
    for (size_t i = 0; i < object()->childCount(); ++i) {
        SceneObject* ch = object()->child(i);
        RectTransform* rt = ch->get<RectTransform>();
        if (!ch->activeSelf() || !rt) continue;
        if (!first) cursor += spacing;
        first = false;
        const float len = rt->sizeDelta[along] < 0 ? 0 : rt->sizeDelta[along];
        if (vertical) {
            rt->anchorMin = {stretchAcross ? 0.0f : rt->anchorMin.x, 1};
            rt->anchorMax = {stretchAcross ? 1.0f : rt->anchorMax.x, 1};
            // With anchors and pivot all at the top, the position is simply the top edge's
            // distance down, and sizeDelta.y is the child's real height.
            rt->pivot.y = 1;
            rt->anchoredPosition.y = -cursor;
            if (stretchAcross) {
                rt->pivot.x = 0.5f;
                // The shift makes up for uneven padding: left 20 and right 10 in a parent 200 wide
                // give x 5 and sizeDelta -30, so the child spans 20 to 190.
                rt->anchoredPosition.x = (padding.x - padding.z) * 0.5f;
                rt->sizeDelta.x = -(padding.x + padding.z);
            }
        } else {
            rt->anchorMin = {0, stretchAcross ? 0.0f : rt->anchorMin.y};
            rt->anchorMax = {0, stretchAcross ? 1.0f : rt->anchorMax.y};
            rt->pivot.x = 0;
            rt->anchoredPosition.x = cursor;
            if (stretchAcross) {
                rt->pivot.y = 0.5f;
                rt->anchoredPosition.y = (padding.y - padding.w) * 0.5f;
                rt->sizeDelta.y = -(padding.y + padding.w);
            }
        }
        cursor += len;
    }
    cursor += vertical ? padding.y : padding.z;
    if (fitContent) {
        // Only a length anchored at one edge can follow the children.
        if (self->anchorMin[along] == self->anchorMax[along]) self->sizeDelta[along] = cursor;
    }
}

} // namespace eng
