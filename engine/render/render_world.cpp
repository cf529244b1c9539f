/*
 * Keeps the lists of enabled render components of one engine and answers scene-wide questions from
 * them: the lighting, the main camera, the height of the ground. lateUpdate() steps the particles
 * and frameEnd() marks which meshes the main camera sees.
 */
#include "engine/render/render_world.h"

#include <algorithm>
#include <cassert>

namespace eng {

RenderWorld::RenderWorld(Engine& engine) : engine_(engine) {
    assert(!find(engine) && "one RenderWorld per engine");
    engine_.addSystem(this);
    adoptExisting();
}

RenderWorld::~RenderWorld() {
    engine_.removeSystem(this);
}

RenderWorld* RenderWorld::find(const Engine& engine) {
    return engine.findSystem<RenderWorld>();
}

void RenderWorld::remove(MeshRenderer* r) {
    // Once out of the list the renderer is no longer reached by updateVisibility(), so its flag
    // would keep its last value.
    r->visible_.value = false;
    removeFrom(meshes_, r);
}

void RenderWorld::adoptExisting() {
    // Scenes loaded before the world existed: take their enabled components.
    for (const auto& scene : engine_.scenes().loaded()) {
        // The null pointer passed as tag carries only the component type; add() ignores a
        // component that is already listed.
        auto adopt = [this, &scene](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            std::vector<T*> found;
            scene->template findComponents<T>(found);
            for (T* c : found)
                if (c->isActiveAndEnabled()) add(c);
        };
        adopt(static_cast<MeshRenderer*>(nullptr));
        adopt(static_cast<Camera*>(nullptr));
        adopt(static_cast<DirectionalLight*>(nullptr));
        adopt(static_cast<ParticleSystem*>(nullptr));
        adopt(static_cast<LineRenderer*>(nullptr));
        adopt(static_cast<PointLight*>(nullptr));
    }
}

Lighting RenderWorld::effectiveLighting() const {
    Lighting l = lighting_;
    if (!lights_.empty()) {
        // The first light in the list is the sun. Removing it moves the last one into its place,
        // not the second. Ambient light and fog stay the world's own.
        const DirectionalLight* sun = lights_.front();
        l.direction = glm::normalize(sun->object()->forward());
        l.color = sun->color;
        l.intensity = sun->intensity;
    }
    return l;
}

float RenderWorld::groundHeightBelow(const Vec3& p) const {
    if (ground_)
        if (auto h = ground_(p)) return *h;
    return 0.0f;
}

Camera* RenderWorld::mainCamera() const {
    Camera* best = nullptr;
    // At equal depth the camera earlier in the list wins.
    for (Camera* c : cameras_)
        if (!best || c->depth > best->depth) best = c;
    return best;
}

void RenderWorld::updateVisibility(const Camera* camera) {
    if (!camera) {
        for (MeshRenderer* r : meshes_)
            r->visible_.value = false;
        return;
    }
    const Frustum f = camera->frustum();
    for (MeshRenderer* r : meshes_)
        r->visible_.value = r->mesh && f.intersects(r->worldBounds());
}

void RenderWorld::lateUpdate() {
    const float dt = engine_.time().deltaTime;
    for (ParticleSystem* p : particles_)
        p->simulate(dt);
}

void RenderWorld::frameEnd() {
    updateVisibility(mainCamera());
}

} // namespace eng
