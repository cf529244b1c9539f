// What the driver asks of UI elements: where they are, whether a press would reach them,
// their text and components.
#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace eng {

// Starts from the canvas's root node and applies each child in turn. The object itself may be
// inactive; only the canvas must be active and enabled. On false, out is left untouched.
bool UISystem::resolve(const SceneObject& o, Node& out) const {
    // The chain from the topmost enabled canvas down to the object.
    const SceneObject* chain[64];
    int n = 0;
    const Canvas* canvas = nullptr;
    int canvasAt = -1;
    // Goes on past the first canvas it meets, so one further up replaces a nested one. The walk
    // ends after 64 levels, the size of chain.
    for (const SceneObject* p = &o; p && n < 64; p = p->parent()) {
        chain[n] = p;
        if (const Canvas* c = p->get<Canvas>(); c && c->enabled()) {
            canvas = c;
            canvasAt = n;
        }
        ++n;
    }
    if (!canvas || !canvas->isActiveAndEnabled()) return false;
    Mat4 vp(1.0f);
    if (viewProjection_) vp = viewProjection_();
    Node node;
    if (!rootNode(*canvas, screenSize(), viewProjection_ ? &vp : nullptr, node)) return false;
    // The chain was filled from the object upwards, so counting down visits parents before their
    // children.
    for (int i = canvasAt - 1; i >= 0; --i)
        node = childNode(node, const_cast<SceneObject&>(*chain[i]), false);
    out = node;
    return true;
}

// Checks the Selectable on this object alone but the CanvasGroup of it and of every ancestor, so
// one group high up can block all below it. It does not ask for a canvas; describe() adds that.
bool UISystem::isInteractable(const SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (const Selectable* s = o.get<Selectable>(); s && !s->isInteractable()) return false;
    for (const SceneObject* p = &o; p; p = p->parent())
        if (const CanvasGroup* g = p->get<CanvasGroup>();
            g && g->enabled() && (!g->interactable || !g->blocksRaycasts))
            return false;
    return true;
}

std::string UISystem::textOf(const SceneObject& o) {
    const Text* t = o.getInChildren<Text>(false);
    if (!t) t = o.getInChildren<Text>(true);
    return t ? t->text : std::string();
}

std::vector<std::string> UISystem::componentNames(const SceneObject& o) {
    std::vector<std::string> names;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        const Component* c = o.component(i);
        const char* raw = typeid(*c).name();
        int status = 0;
        // The buffer is malloc'd and owned by the caller, hence the copy into name before the
        // free. On failure it is null, which free accepts, and the raw name is used.
        char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : raw;
        std::free(demangled);
        // Namespaces and template arguments are noise to a test reading the list.
        if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
        // Cut after the template arguments, which may hold a :: themselves: a::Box<b::Item>
        // becomes a::Box and then Box, where the reverse order would leave Item>.
        if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
        names.push_back(std::move(name));
    }
    return names;
}

UIElementInfo UISystem::describe(const SceneObject& o) const {
    UIElementInfo info;
    info.exists = !o.isDestroyed();
    info.active = o.activeInHierarchy();
    info.text = textOf(o);
    info.components = componentNames(o);
    Node node;
    if (o.get<RectTransform>() && resolve(o, node)) {
        info.onCanvas = true;
        const Vec2 c = mapPoint(node.toScreen, node.rect.center());
        info.center = c;
        // All four corners are mapped because a turned or projected rectangle can have its
        // extremes at any of them: a 100 by 100 square turned by 45 degrees gives a box about 141
        // wide.
        const Vec2 corners[4] = {mapPoint(node.toScreen, node.rect.min()),
                                 mapPoint(node.toScreen, node.rect.max()),
                                 mapPoint(node.toScreen, {node.rect.x, node.rect.y + node.rect.height}),
                                 mapPoint(node.toScreen, {node.rect.x + node.rect.width, node.rect.y})};
        Vec2 lo = corners[0], hi = corners[0];
        for (const Vec2& p : corners) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        info.screenRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    info.interactable = info.active && info.onCanvas && isInteractable(o);
    return info;
}

} // namespace eng
