/*
 * Eases the camera toward a point above the target in onLateUpdate; Init sets the target and
 * disables the virtual camera, while Stop clears only the target, so the caller must enable that
 * camera again.
 */
#include "modes/glassbridge/cut_scene_follow.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/virtual_camera.h"

namespace GlassBridge {

void CutSceneFollow::Init(eng::SceneObject* target) {
    followTarget = target;
    if (eng::VirtualCamera* vcam = virtualCamera.get()) vcam->setEnabled(false);
}

void CutSceneFollow::Stop() {
    followTarget = nullptr;
}

void CutSceneFollow::onLateUpdate(float dt) {
    eng::SceneObject* target = followTarget.get();
    eng::SceneObject* cam = cameraTransform.get();
    if (!target || !cam) return;
    // At 60 frames a second t is about 0.17; a frame of 0.1 s or longer closes the whole gap.
    const float t = eng::clamp01(dt * kRate);
    const eng::Vec3 goal = target->position() + eng::Vec3(0, kAbove, 0);
    const eng::Vec3 at = cam->position() + (goal - cam->position()) * t;
    const eng::Vec3 look = target->position() - at;
    eng::Quat rotation = cam->rotation();
    if (glm::length(look) > 1e-3f) {
        // Looking straight down, up is along the bridge.
        const eng::Quat want = eng::lookRotation(glm::normalize(look), eng::Vec3(0, 0, 1));
        rotation = glm::slerp(rotation, want, t);
    }
    cam->setPositionAndRotation(at, rotation);
}

} // namespace GlassBridge
