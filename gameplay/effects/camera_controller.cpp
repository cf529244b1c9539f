#include "gameplay/effects/camera_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Quorrel {

namespace {
eng::Ref<CameraController>& cached() {
    static eng::Ref<CameraController> ref;
    return ref;
}

CameraController* find() {
    if (CameraController* c = cached().get(); c && !c->object()->isDestroyed()) return c;
    if (!eng::Engine::hasCurrent()) return nullptr;
    for (const auto& scene : eng::Engine::current().scenes().loaded())
        if (auto* c = scene->findComponent<CameraController>(true)) {
            cached() = c;
            return c;
        }
    return nullptr;
}
} // namespace

CameraController* CameraController::instance() {
    if (CameraController* c = find()) return c;
    if (!eng::Engine::hasCurrent()) return nullptr;
    eng::SceneManager& scenes = eng::Engine::current().scenes();
    eng::Scene* scene = scenes.active() ? scenes.active() : scenes.resident();
    if (!scene) return nullptr;
    eng::SceneObject* o = scene->create(kSingletonName);
    o->add<eng::VirtualCamera>();
    auto* c = o->add<CameraController>();
    cached() = c;
    return c;
}

bool CameraController::IsInstanceValid() { return find() != nullptr; }

void CameraController::Init(eng::SceneObject* target) {
    virtualCamera = object()->get<eng::VirtualCamera>();
    SetFollow(target);
}

void CameraController::SetFollow(eng::SceneObject* target) {
    eng::VirtualCamera* cam = virtualCamera.get();
    if (!cam) {
        eng::log::warn("CameraController on '{}' has no virtual camera to point", object()->name());
        return;
    }
    cam->setTarget(target);
}

} // namespace Quorrel
