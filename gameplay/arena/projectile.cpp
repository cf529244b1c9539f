/*
 * Launches the projectile: it is placed at the spawn point before being switched on, then FlyTo
 * moves it.
 */
#include "gameplay/arena/projectile.h"

#include "gameplay/effects/flight.h"

namespace Quorrel::Arena {

void Projectile::MoveToTarget(const eng::Vec3& spawnPosition, const eng::Vec3& target) {
    eng::SceneObject* o = object();
    o->setPosition(spawnPosition);
    o->setActive(true);
    FlyTo(*o, target, speed);
}

} // namespace Quorrel::Arena
