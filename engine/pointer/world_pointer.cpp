/*
 * Turns new touches and mouse presses into onWorldPress calls on scene objects. Once a frame
 * lateUpdate picks the input source, press drops what the UI covers, and pick casts a ray from the
 * main camera to find the collider whose object or ancestor handles it.
 */
#include "engine/pointer/world_pointer.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/components.h"
#include "engine/render/render_world.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {

WorldPressHandler* handlerOn(SceneObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        // Inactive or disabled handlers are passed over, so a later component or a parent can
        // still take the press.
        if (auto* h = dynamic_cast<WorldPressHandler*>(c); h && c->isActiveAndEnabled()) return h;
    }
    return nullptr;
}

} // namespace

WorldPointer::WorldPointer(Engine& engine, const WorldPointerDef& def) : engine_(engine), def_(def) {
    engine_.addSystem(this);
}

WorldPointer::~WorldPointer() {
    engine_.removeSystem(this);
}

WorldPointer* WorldPointer::find(const Engine& engine) {
    return engine.findSystem<WorldPointer>();
}

const Camera* WorldPointer::camera() const {
    const RenderWorld* world = RenderWorld::find(engine_);
    return world ? world->mainCamera() : nullptr;
}

std::optional<RaycastHit> WorldPointer::pick(Vec2 pixels) const {
    const Camera* cam = camera();
    PhysicsWorld* physics = PhysicsWorld::of(engine_);
    if (!cam || !physics) return std::nullopt;
    const Ray ray = cam->screenPointToRay(pixels);
    return physics->raycast(ray.origin, ray.direction, def_.maxDistance, def_.mask, def_.includeTriggers);
}

void WorldPointer::press(int pointerId, Vec2 pixels) {
    // Without a UI system the press goes straight to the world.
    if (const UISystem* ui = UISystem::forEngine(engine_); ui && ui->raycast(pixels)) return;
    const std::optional<RaycastHit> hit = pick(pixels);
    if (!hit || !hit->collider) return;
    // The nearest handler upward wins and ends the walk: pressing a child without one reaches its
    // parent, while hit still names the child's collider.
    for (SceneObject* o = hit->collider->object(); o; o = o->parent()) {
        if (WorldPressHandler* h = handlerOn(*o)) {
            h->onWorldPress(
                WorldPressEvent{.pointerId = pointerId, .position = pixels, .hit = *hit, .handler = o});
            return;
        }
    }
}

void WorldPointer::lateUpdate() {
    const Input& in = engine_.input();
    // As the UI reads them: touches when there are any, else the mouse.
    if (in.touchCount() > 0) {
        for (size_t i = 0; i < in.touchCount(); ++i)
            if (const Touch& t = in.touch(i); t.began) press(t.id, t.position - t.delta);
        // Any touch, even one that began earlier, keeps the mouse from being read this frame.
        return;
    }
    if (in.pointerPressed()) press(-1, in.pointerPosition());
}

} // namespace eng
