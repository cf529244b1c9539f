/*
 * Runs the UI by walking the canvases twice a frame. The first pass arranges lists and records in
 * hits_ what can be hit; pointer and scroll events are then sent by those records, and the second
 * pass builds the draw list and records in shown_ what was put on screen. On the way down, visit
 * hands each child a Node made from its parent's, with the rectangle, transform, alpha, clip and
 * hit flag. Pointers keep their press and drag targets between frames, and a press is delivered if
 * hits_ and the shown_ of the last draw pass agree on what lies under it.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/world_label.h"

namespace eng {
namespace {

Vec4 intersect(const Vec4& a, const Vec4& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    // Rectangles are x, y, width, height. Ones that do not meet give size 0, not a negative one: x
    // from 0 to 10 against 20 to 25 gives width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool inClip(const Vec4& c, Vec2 p) {
    return p.x >= c.x && p.y >= c.y && p.x <= c.x + c.z && p.y <= c.y + c.w;
}

Vec4 screenBounds(const glm::mat3& m, const Rect& r) {
    // Once turned, a rectangle can have its extremes at any corner, so all four are mapped. The
    // result is upright, so a turned mask clips to its bounding box.
    const Vec2 c[4] = {mapPoint(m, r.min()), mapPoint(m, r.max()), mapPoint(m, {r.x, r.y + r.height}),
                       mapPoint(m, {r.x + r.width, r.y})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Position of an object among everything loaded: scene, then sibling indices from the root.
int treePath(const SceneObject* o, int (&path)[64]) {
    int chain[64];
    int n = 0;
    // Filled from the object up to the root, then reversed below. A root writes two entries, so
    // the limit of 63 keeps the second one within the array.
    for (const SceneObject* p = o; p && n < 63; p = p->parent()) {
        if (p->parent()) {
            chain[n++] = p->siblingIndex();
        } else {
            int idx = 0;
            if (Scene* s = p->scene())
                for (size_t i = 0; i < s->rootCount(); ++i)
                    if (s->root(i) == p) idx = static_cast<int>(i);
            chain[n++] = idx;
            int sceneIdx = 0;
            if (Scene* s = p->scene()) {
                const auto& loaded = s->engine().scenes().loaded();
                for (size_t i = 0; i < loaded.size(); ++i)
                    if (loaded[i].get() == s) sceneIdx = static_cast<int>(i);
            }
            chain[n++] = sceneIdx;
        }
    }
    for (int i = 0; i < n; ++i)
        path[i] = chain[n - 1 - i];
    return n;
}

bool treeLess(const SceneObject* a, const SceneObject* b) {
    int pa[64], pb[64];
    const int na = treePath(a, pa), nb = treePath(b, pb);
    // A path that is the start of another sorts first, so a parent comes before its descendants:
    // {0, 2}, then {0, 2, 1}, then {0, 3}.
    return std::lexicographical_compare(pa, pa + na, pb, pb + nb);
}

// The first of hits, from the top, whose rectangle holds the point and that accept takes:
// accept answers the object hit, or nothing to look further down.
template <typename H, typename Accept>
SceneObject* topmostAt(const std::vector<H>& hits, Vec2 screen, Accept&& accept) {
    // Hits are stored in drawing order, so the search from the end meets the topmost first.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (!inClip(it->clip, screen)) continue;
        const Vec3 h = it->fromScreen * Vec3(screen, 1.0f);
        // With a perspective transform the point may have no finite place on the element's plane;
        // skipping it avoids a division by zero.
        if (std::abs(h.z) < 1e-12f) continue;
        const Vec2 local{h.x / h.z, h.y / h.z};
        if (!it->rect.contains(local)) continue;
        // An empty optional continues the search, while one that holds a null object ends it with
        // no hit.
        if (const std::optional<SceneObject*> o = accept(*it, local)) return *o;
    }
    return nullptr;
}

template <typename H> SceneObject* findHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent()) {
        for (size_t i = 0; i < o->componentCount(); ++i) {
            Component* c = o->component(i);
            if (componentCast<H>(c) && c->isActiveAndEnabled()) return o;
        }
        if (o->get<Canvas>()) break; // events stay inside their canvas
    }
    return nullptr;
}

template <typename H, typename F> void sendTo(SceneObject* o, F&& f) {
    if (!o || o->isDestroyed()) return;
    // The count and the enabled state are read afresh for each component, so one that an earlier
    // handler switched off gets no event.
    for (size_t i = 0; i < o->componentCount(); ++i) {
        Component* c = o->component(i);
        if (H* h = componentCast<H>(c); h && c->isActiveAndEnabled()) f(*h);
    }
}

} // namespace

UISystem::UISystem(Engine& engine, const UISystemDef& def) : engine_(engine), def_(def) {
    // The engine is held by reference and is used again in the destructor, so it must outlive this
    // system.
    engine_.addSystem(this);
}

UISystem::~UISystem() {
    engine_.removeSystem(this);
}

UISystem* UISystem::forEngine(const Engine& engine) {
    return engine.findSystem<UISystem>();
}

Vec2 UISystem::screenSize() const {
    return {static_cast<float>(engine_.input().screenWidth()),
            static_cast<float>(engine_.input().screenHeight())};
}

void UISystem::lateUpdate() {
    // Events need this frame's rectangles, so layout comes before them.
    pass(false);
    processPointers();
    processScroll();
    pass(true); // after the events: what they changed shows this frame
}

void UISystem::refresh() {
    // Rebuilds the draw list and shown_ but arranges no lists and leaves hits_ as the last layout
    // pass filled it.
    pass(true);
}

void UISystem::setDrawing(bool on) {
    buildsDrawList_ = on;
    // Clearing here drops the last picture at once. Passes still run with drawing off and still
    // record shown_, so presses keep working.
    if (!on) drawList_.clear();
}

bool UISystem::rootNode(const Canvas& canvas, Vec2 screen, const Mat4* vp, Node& out) const {
    out = Node{};
    if (!canvas.rootGeometry(screen, vp, out.rect, out.toScreen)) return false;
    SceneObject* o = canvas.object();
    if (RectTransform* rt = o->get<RectTransform>()) rt->setComputed(out.rect, out.toScreen);
    if (const CanvasGroup* g = o->get<CanvasGroup>(); g && g->enabled()) {
        out.alpha = g->alpha;
        out.hittable = g->interactable && g->blocksRaycasts;
    }
    return true;
}

UISystem::Node UISystem::childNode(const Node& parent, SceneObject& o, bool arrange) {
    // Starting from the parent's node is what hands down alpha, clip, hit flag and transform.
    Node n = parent;
    RectTransform* rt = o.get<RectTransform>();
    // Lists are arranged in the layout pass; the draw pass uses the places they gave their
    // children.
    if (arrange)
        if (ListLayout* l = o.get<ListLayout>(); l && l->enabled()) l->arrange();
    n.rect = rt ? rt->computeRect(parent.rect) : parent.rect;
    // Local scale and the turn about z apply around the pivot.
    const Vec3 s = o.localScale();
    const Quat& q = o.localRotation();
    // w is left out because a quaternion with x, y and z at zero is no turn, whatever the sign of
    // w.
    const bool turned = std::abs(q.x) > 1e-6f || std::abs(q.y) > 1e-6f || std::abs(q.z) > 1e-6f;
    if (s.x != 1 || s.y != 1 || turned) {
        const Vec2 pv = rt ? rt->pivot : Vec2(0.5f, 0.5f);
        const Vec2 pp = n.rect.min() + n.rect.size() * pv;
        const Vec3 xAxis = q * Vec3(1, 0, 0);
        // The angle is that of the turned x axis seen in the xy plane: a quarter turn about z
        // gives the axis (0, 1, 0) and the angle pi / 2.
        const float angle = std::atan2(xAxis.y, xAxis.x);
        const float c = std::cos(angle), sn = std::sin(angle);
        // T(pp) * R * S * T(-pp), column-major.
        glm::mat3 m(c * s.x, sn * s.x, 0, -sn * s.y, c * s.y, 0, 0, 0, 1);
        // This offset keeps the pivot in place. With scale 2 and a pivot at x = 10 it is 10 - 20 =
        // -10, so 10 maps to 20 - 10 = 10.
        const Vec2 t = pp - Vec2(m * Vec3(pp, 0));
        m[2] = Vec3(t, 1);
        n.toScreen = parent.toScreen * m;
    }
    if (rt) rt->setComputed(n.rect, n.toScreen);
    if (const CanvasGroup* g = o.get<CanvasGroup>(); g && g->enabled()) {
        n.alpha *= g->alpha;
        // Once a group turns this off, no group further down can turn it back on. Alpha multiplies
        // instead: 0.5 inside 0.5 draws at 0.25.
        n.hittable = n.hittable && g->interactable && g->blocksRaycasts;
    }
    // The clip holds for the mask's own graphics as well as its children, and nested masks narrow
    // it further.
    if (const RectMask* m = o.get<RectMask>(); m && m->enabled())
        n.clip = intersect(n.clip, screenBounds(n.toScreen, n.rect));
    return n;
}

void UISystem::visit(SceneObject& o, const Node& n, bool draw, bool raycasts) {
    // Under a mask, elements wholly outside it (rows scrolled away) draw nothing.
    bool culled = false;
    // A clip 1e8 or more wide counts as no mask, which spares unmasked elements the bounds test.
    if (draw && n.clip.z < 1e8f) {
        const Vec4 b = intersect(screenBounds(n.toScreen, n.rect), n.clip);
        culled = b.z <= 0 || b.w <= 0;
    }
    bool scaleKnown = false;
    Vec2 pixelScale{1, 1};
    for (size_t i = 0; i < o.componentCount(); ++i) {
        auto* g = componentCast<Graphic>(o.component(i));
        if (!g || !g->enabled()) continue;
        if (draw && buildsDrawList_ && !culled && n.alpha > 0 && n.clip.z > 0 && n.clip.w > 0) {
            if (!scaleKnown) {
                // The scale is the length on screen of a one unit step along x and y from the
                // centre, so a turn does not change it. It is worked out once per object, when its
                // first graphic draws.
                const Vec2 c = n.rect.center(), p0 = mapPoint(n.toScreen, c);
                pixelScale = {glm::length(mapPoint(n.toScreen, c + Vec2(1, 0)) - p0),
                              glm::length(mapPoint(n.toScreen, c + Vec2(0, 1)) - p0)};
                scaleKnown = true;
            }
            g->populate(DrawContext{drawList_, n.toScreen, n.rect, n.alpha, n.clip, pixelScale});
        }
        // The layout pass records culled graphics too, as topmostAt tests the clip anyway; the
        // draw pass leaves them out of what was shown.
        if (raycasts && n.hittable && g->raycastTarget) {
            if (!draw)
                hits_.push_back({g, glm::inverse(n.toScreen), n.rect, n.clip});
            else if (!culled)
                drawing_.push_back({g, glm::inverse(n.toScreen), n.rect, n.clip});
        }
    }
    // Children follow their parent's graphics, and later siblings follow earlier ones, so they end
    // up on top both in the picture and in hit tests.
    for (size_t i = 0; i < o.childCount(); ++i) {
        SceneObject* ch = o.child(i);
        if (!ch->activeSelf() || ch->isDestroyed()) continue;
        visit(*ch, childNode(n, *ch, !draw), draw, raycasts);
    }
}

void UISystem::pass(bool draw) {
    const Vec2 screen = screenSize();
    Mat4 vpStore(1.0f);
    const Mat4* vp = nullptr;
    if (viewProjection_) {
        vpStore = viewProjection_();
        vp = &vpStore;
    }
    if (draw) {
        drawList_.clear();
        drawing_.clear();
    } else {
        hits_.clear();
    }
    sorted_.clear();
    // Canvases inside another are left out here because visit reaches them from their root.
    for (Canvas* c : Canvas::enabledCanvases())
        if (&c->engine() == &engine_ && c->isRoot()) sorted_.push_back(c);
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return treeLess(a->object(), b->object());
    });
    bool labelsDone = false;
    for (Canvas* c : sorted_) {
        // Labels go in once, below the first canvas with a higher order: with labelSortOrder 0 and
        // canvases at -1, 0 and 5 they land between 0 and 5. With no such canvas they are drawn
        // last.
        if (draw && !labelsDone && c->sortOrder > def_.labelSortOrder) {
            drawLabels(screen, vp);
            labelsDone = true;
        }
        Node root;
        if (!rootNode(*c, screen, vp, root)) continue;
        // childNode arranges lists on children, so one on the canvas object itself is handled
        // here.
        if (!draw)
            if (ListLayout* l = c->object()->get<ListLayout>(); l && l->enabled()) l->arrange();
        visit(*c->object(), root, draw, c->raycasts);
    }
    if (draw && !labelsDone) drawLabels(screen, vp);
    // shown_ changes in one step when the draw pass is done; the old buffer is cleared and reused
    // by the next one.
    if (draw) shown_.swap(drawing_);
}

void UISystem::drawLabels(Vec2 screen, const Mat4* vp) {
    labels_.clear();
    for (WorldLabel* l : WorldLabel::enabledLabels()) {
        if (&l->engine() != &engine_) continue;
        // No view projection means no labels. Projection goes ahead even with drawing off, since
        // that is checked further down.
        if (vp && l->project(*vp, screen)) labels_.push_back(l);
    }
    // Far ones first, so nearer tags cover them.
    std::stable_sort(labels_.begin(), labels_.end(),
                     [](const WorldLabel* a, const WorldLabel* b) { return a->depth() > b->depth(); });
    // A screen 1920 wide with a reference width of 1280 gives 1.5 pixels per unit.
    const float ppu = def_.labelReferenceResolution.x > 0 ? screen.x / def_.labelReferenceResolution.x : 1;
    if (!buildsDrawList_) return;
    for (WorldLabel* l : labels_)
        l->draw(ppu, drawList_);
}

SceneObject* UISystem::raycast(Vec2 screen) const {
    return topmostAt(hits_, screen, [](const Hit& h, Vec2 local) -> std::optional<SceneObject*> {
        if (!h.graphic->hitTest(local, h.rect)) return std::nullopt;
        SceneObject* o = h.graphic->object();
        // hits_ was filled before the events, so a handler may have switched this object off
        // since; the search then goes on below it.
        if (o->activeInHierarchy() && h.graphic->isActiveAndEnabled()) return o;
        return std::nullopt;
    });
}

SceneObject* UISystem::raycastShown(Vec2 screen) const {
    return topmostAt(shown_, screen, [](const ShownHit& h, Vec2 local) -> std::optional<SceneObject*> {
        const Graphic* g = h.graphic.get();
        if (!g) return nullptr; // what the player saw there is gone
        if (!g->hitTest(local, h.rect)) return std::nullopt;
        // Unlike raycast, this still reports an object switched off since it was drawn, so
        // pointerDown can notice the mismatch.
        return g->object();
    });
}

UISystem::Pointer& UISystem::pointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    // Adding may move the other pointers in memory, so a reference from an earlier call must not
    // be used after this.
    pointers_.push_back(Pointer{});
    pointers_.back().id = id;
    return pointers_.back();
}

PointerEvent UISystem::eventFor(const Pointer& p, Vec2 pos, Vec2 delta, SceneObject* hit) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = pos;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.hit = hit;
    e.pressed = p.press.get();
    e.dragging = p.dragging;
    return e;
}

void UISystem::pointerDown(Pointer& p, Vec2 pos) {
    SceneObject* hit = raycast(pos);
    // What the player pressed is what was on screen: the press goes only where that
    // is still what lies under the pointer.
    SceneObject* seen = raycastShown(pos);
    // On a mismatch nothing is pressed, but the pointer still counts as down, so its moves and
    // release are followed.
    SceneObject* pressHit = seen == hit ? hit : nullptr;
    p.down = true;
    p.position = p.pressPosition = pos;
    p.dragging = false;
    p.eligibleForClick = true;
    SceneObject* downTarget = findHandler<PointerDownHandler>(pressHit);
    // An element that handles clicks but not presses is still remembered, or its click could not
    // be matched on release.
    p.press = downTarget ? downTarget : findHandler<PointerClickHandler>(pressHit);
    SceneObject* drag = findHandler<DragHandler>(hit);
    // Drag handlers are compared, not the hits themselves, so a list whose rows moved under the
    // finger can still be dragged.
    p.drag = drag && drag == findHandler<DragHandler>(seen) ? drag : nullptr;
    p.useThreshold = true;
    sendTo<DragHandler>(p.drag.get(),
                        [&](DragHandler& h) { p.useThreshold = p.useThreshold && h.useDragThreshold(); });
    const PointerEvent e = eventFor(p, pos, {0, 0}, hit);
    sendTo<PointerDownHandler>(downTarget, [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void UISystem::pointerMove(Pointer& p, Vec2 pos, Vec2 delta) {
    p.position = pos;
    SceneObject* drag = p.drag.get();
    if (!drag) return;
    if (!p.dragging) {
        // Distance is measured from the press, not the last move. With a threshold of 10, a press
        // at (100, 100) starts to drag at (106, 108), exactly 10 away.
        const bool far = glm::length(pos - p.pressPosition) >= def_.dragThreshold;
        if (!(far || (!p.useThreshold && delta != Vec2(0, 0)))) return;
        p.dragging = true;
        const PointerEvent begin = eventFor(p, pos, delta, nullptr);
        sendTo<DragHandler>(drag, [&](DragHandler& h) { h.onBeginDrag(begin); });
        // Dragging something other than what was pressed releases the press, with no click.
        if (p.press.get() != drag) {
            // Built before press is cleared, so the event still names the object being released.
            const PointerEvent up = eventFor(p, pos, delta, nullptr);
            sendTo<PointerUpHandler>(p.press.get(), [&](PointerUpHandler& h) { h.onPointerUp(up); });
            p.press = nullptr;
            p.eligibleForClick = false;
        }
    }
    if (delta != Vec2(0, 0)) {
        const PointerEvent e = eventFor(p, pos, delta, nullptr);
        sendTo<DragHandler>(drag, [&](DragHandler& h) { h.onDrag(e); });
    }
}

void UISystem::pointerUp(Pointer& p, Vec2 pos) {
    SceneObject* hit = raycast(pos);
    p.position = pos;
    const PointerEvent e = eventFor(p, pos, {0, 0}, hit);
    SceneObject* press = p.press.get();
    sendTo<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    // The release must be over the object that was pressed, so sliding off before letting go gives
    // no click. The order is up, click, end of drag.
    if (press && p.eligibleForClick && findHandler<PointerClickHandler>(hit) == press)
        sendTo<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.onPointerClick(e); });
    if (p.dragging) sendTo<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onEndDrag(e); });
    // Everything but the id is reset, ready for the next press with the same id.
    p = Pointer{p.id};
}

void UISystem::processScroll() {
    const Input& in = engine_.input();
    if (in.scrollDelta() == Vec2(0, 0)) return;
    const Vec2 pos = in.scrollPosition();
    SceneObject* hit = raycast(pos);
    PointerEvent e;
    e.position = pos;
    e.hit = hit;
    e.scroll = in.scrollDelta();
    sendTo<ScrollHandler>(findHandler<ScrollHandler>(hit), [&](ScrollHandler& h) { h.onScroll(e); });
}

void UISystem::processPointers() {
    Input& in = engine_.input();
    if (in.touchCount() > 0) {
        for (size_t i = 0; i < in.touchCount(); ++i) {
            const Touch& t = in.touch(i);
            Pointer& p = pointer(t.id);
            // The press is placed where the touch was before this frame's movement, which the next
            // line then plays as a move: at (110, 50) with delta (10, 0) it goes down at (100,
            // 50). A touch that begins and ends in one frame still gets all its steps.
            if (t.began && !p.down) pointerDown(p, t.position - t.delta);
            if (p.down && t.delta != Vec2(0, 0)) pointerMove(p, t.position, t.delta);
            if (t.ended && p.down) pointerUp(p, t.position);
        }
        // Touches that vanished without an end (input cleared) are released where they were.
        for (Pointer& p : pointers_) {
            // Negative ids are skipped because the mouse pointer, -1, is not among the touches.
            if (!p.down || p.id < 0) continue;
            bool present = false;
            for (size_t i = 0; i < in.touchCount(); ++i)
                present = present || in.touch(i).id == p.id;
            if (!present) pointerUp(p, p.position);
        }
        return;
    }
    // With no touches left, the loop above does not run, so touch pointers still down are released
    // here.
    for (Pointer& p : pointers_)
        if (p.down && p.id >= 0) pointerUp(p, p.position);
    Pointer& m = pointer(-1);
    const Vec2 pos = in.pointerPosition();
    if (in.pointerPressed() && !m.down) {
        // A press and a move in one frame: down where it went down, then the move.
        const Vec2 at = in.pointerPressPosition();
        pointerDown(m, at);
        if (pos != at) pointerMove(m, pos, pos - at);
    } else if (m.down && in.pointerDelta() != Vec2(0, 0)) {
        pointerMove(m, pos, in.pointerDelta());
    }
    // Checking that the button is still held also ends a press whose release was not reported.
    if (m.down && (in.pointerReleased() || !in.pointerHeld())) pointerUp(m, pos);
}

} // namespace eng
