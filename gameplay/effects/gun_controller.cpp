#include "gameplay/effects/gun_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"

namespace Quorrel {

eng::SceneObject* GunController::Shoot(MissleController& bullet, const eng::Vec3& target) {
    eng::ParticleSystem* fx = gunFX.get();
    if (!fx) {
        eng::log::warn("gun '{}' has no muzzle effect to fire from", object()->name());
        return nullptr;
    }
    eng::SceneObject* shot = bullet.object();
    const eng::Vec3 muzzle = fx->object()->position();
    shot->setPosition(muzzle);
    if (glm::distance(muzzle, target) > 1e-4f) shot->lookAt(target);

    eng::TweenManager& tweens = engine().tweens();
    // Re-firing a bullet still in flight: its old flight must not land it or switch it off.
    tweens.killAll(shot);
    eng::Ref<eng::SceneObject> ref(shot);
    tweens.to([ref] { return ref ? ref->position() : eng::Vec3(0); },
              [ref](const eng::Vec3& p) {
                  if (ref) ref->setPosition(p);
              },
              target,
              {.duration = glm::distance(target, muzzle) / kBulletSpeed, .target = shot, .onComplete = [ref] {
                   if (ref) ref->setActive(false);
               }});
    fx->play();
    shot->setActive(true);
    return shot;
}

} // namespace Quorrel
