/*
 * Launches a bullet from the gun's muzzle effect towards a target.
 */
#include "gameplay/effects/gun_controller.h"

#include "engine/core/log.h"
#include "gameplay/effects/flight.h"

namespace Quorrel {

eng::SceneObject* GunController::Shoot(MissleController& bullet, const eng::Vec3& target) {
    eng::ParticleSystem* fx = gunFX.get();
    if (!fx) {
        eng::log::warn("gun '{}' has no muzzle effect to fire from", object()->name());
        return nullptr;
    }
    eng::SceneObject* shot = bullet.object();
    // Placed before FlyTo, which reads the current position as the flight's start and derives its
    // duration from it.
    shot->setPosition(fx->object()->position());
    FlyTo(*shot, target, kBulletSpeed);
    fx->play();
    shot->setActive(true);
    return shot;
}

} // namespace Quorrel
