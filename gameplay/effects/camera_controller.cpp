/*
 * Points a virtual camera at a target and sees that a brain exists to carry the result to the real
 * camera. Init fetches the virtual camera before it calls SetFollow, which only logs a warning
 * while that reference is unset.
 */
#include "gameplay/effects/camera_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "engine/render/render_world.h"

namespace Quorrel {

namespace {
bool anyBrain(eng::Engine& engine) {
    for (const auto& scene : engine.scenes().loaded())
        if (scene->findComponent<eng::CameraBrain>()) return true;
    return false;
}
} // namespace

void CameraController::onCreate() {
    if (!object()->get<eng::VirtualCamera>()) object()->add<eng::VirtualCamera>();
}

void CameraController::Init(eng::SceneObject* target) {
    virtualCamera = object()->get<eng::VirtualCamera>();
    // The search spans all loaded scenes, so a brain in another scene is enough. With no render
    // world or main camera, the target is still set.
    if (!anyBrain(engine()))
        if (const eng::RenderWorld* world = eng::RenderWorld::find(engine()))
            if (eng::Camera* camera = world->mainCamera()) AttachBrain(*camera);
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

eng::CameraBrain* CameraController::AttachBrain(eng::Camera& camera) {
    eng::SceneObject* o = camera.object();
    auto* brain = o->get<eng::CameraBrain>();
    if (!brain) brain = o->add<eng::CameraBrain>();
    brain->aspect = camera.aspect();
    eng::Ref<eng::Camera> lens(&camera);
    // The Ref turns this into a no-op once the camera is gone. Attaching again replaces the
    // callback on the kept brain.
    brain->onFieldOfView = [lens](float fov) {
        if (eng::Camera* c = lens.get()) c->fieldOfView = fov;
    };
    return brain;
}

} // namespace Quorrel
