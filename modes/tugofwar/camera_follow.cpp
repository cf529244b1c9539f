/*
 * Eases the camera toward target plus offset on each late update, carrying velocity from frame to
 * frame. LookAt clears target, which ends the following, and tweens only the rotation. Snap kills
 * that tween before it restores the rotation read in onCreate, or the turn would carry on over it.
 */
#include "modes/tugofwar/camera_follow.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace TugOfWar {

void CameraFollow::onCreate() {
    rotation_ = object()->rotation();
}

void CameraFollow::onDestroy() {
    engine().tweens().killAll(this);
}

void CameraFollow::Snap() {
    engine().tweens().killAll(this);
    object()->setRotation(rotation_);
    velocity = {0, 0, 0};
    if (const eng::SceneObject* t = target.get()) object()->setPosition(t->position() + offset);
}

void CameraFollow::LookAt(const eng::Vec3& point, float seconds) {
    target = nullptr;
    eng::SceneObject* cam = object();
    engine().tweens().to([cam] { return cam->rotation(); },
                         [cam](const eng::Quat& q) { cam->setRotation(q); },
                         eng::lookRotation(point - cam->position()),
                         {.duration = seconds, .ease = eng::Ease::InOutQuad, .target = this});
}

void CameraFollow::onLateUpdate(float dt) {
    const eng::SceneObject* t = target.get();
    if (!t || dt <= 0) return;
    // The usual closed form of a critically damped spring, stepped by dt.
    const float omega = 2 / std::max(smoothTime, 1e-4f);
    const float x = omega * dt;
    // At smoothTime 0.35 and dt 0.02, omega is 5.71, x is 0.114 and decay about 0.892. The
    // polynomial stands in for exp(x), so a long frame still gives a decay between 0 and 1.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const eng::Vec3 from = object()->position();
    const eng::Vec3 change = from - (t->position() + offset);
    const eng::Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    object()->setPosition(t->position() + offset + (change + temp) * decay);
}

} // namespace TugOfWar
