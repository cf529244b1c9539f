/*
 * Fires instant rays and draws what they did. Use checks the cooldown and calls Shoot, which
 * flattens the aim into a direction; RayCastShooting finds the target, deals the damage and picks
 * the tracer's end. ShowTracer starts a timer that onUpdate runs down to hide the line again.
 */
#include "gameplay/arena/ranged_weapon.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "gameplay/arena/aim_math.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/arena/fighter.h"
#include "gameplay/arena/list_pool.h"

namespace Quorrel::Arena {

namespace {
const eng::Vec3 kImpactAbove{0, 1, 0}; // m above the target's body
}

void RangedWeapon::onUpdate(float dt) {
    Weapon::onUpdate(dt);
    // With steps of 0.02 s the 0.05 s tracer goes 0.03, 0.01, -0.01 and is hidden on the third
    // update.
    missleDuration -= dt;
    if (missleDuration <= 0)
        if (eng::LineRenderer* line = missle.get()) line->setEnabled(false);
}

void RangedWeapon::Holster() {
    missleDuration = 0;
    if (eng::LineRenderer* line = missle.get()) line->setEnabled(false);
}

bool RangedWeapon::Use(Fighter& /*owner*/, const eng::Vec3& aimPosition) {
    // Shoot tests the cooldown again for direct callers, but it returns nothing, so the refusal
    // has to be reported from here.
    if (timeCooldown > 0) return false;
    Shoot(aimPosition);
    return true;
}

eng::Vec3 RangedWeapon::SpawnPoint() const {
    const eng::SceneObject* spawn = projectileSpawnPosition.get();
    return spawn ? spawn->position() : object()->position();
}

void RangedWeapon::Shoot(const eng::Vec3& aimPosition) {
    if (timeCooldown > 0) return;
    if (eng::LineRenderer* line = missle.get()) line->setEnabled(false);
    timeCooldown = timeBetweenUses;
    if (eng::ParticleSystem* fx = muzzle.get()) fx->play();
    // Height is dropped before normalizing: from a muzzle at (0, 1, 0), an aim at (3, 0, 4) gives
    // (0.6, 0, 0.8).
    const eng::Vec3 direction = SafeNormalize(Flat(aimPosition - SpawnPoint()));
    if (direction == eng::Vec3(0)) return; // aiming at its own muzzle: no way to fire
    RayCastShooting(direction);
    PlaySFX();
}

void RangedWeapon::RayCastShooting(const eng::Vec3& direction) {
    const eng::Vec3 spawn = SpawnPoint();
    eng::PhysicsWorld* world = eng::PhysicsWorld::of(engine());
    const Fighter* owner = object()->getInParent<Fighter>();
    // The ray leaves from the holder's own axis at the muzzle's height: a ray starting inside
    // a body does not meet it, and a target pressed against the barrel must still be hit.
    eng::Vec3 from = spawn;
    if (owner) {
        const eng::Vec3 axis = owner->Body()->position();
        // A body at (2, 0, 3) with the muzzle at (2.4, 1.3, 3.5) casts from (2, 1.3, 3). The
        // tracer still starts at the muzzle.
        from = {axis.x, spawn.y, axis.z};
    }
    Fighter* hitFighter = nullptr;
    eng::Vec3 hitPoint{0};
    if (world) {
        // This relies on hits coming nearest first. The owner is skipped; the next collider ends
        // the search whether or not it is a valid target, so whatever stands in front shields an
        // enemy behind it. The ray has no length limit: attackRange does not cap a hit.
        for (const eng::RaycastHit& hit :
             world->raycastAll(from, direction, eng::kInfiniteDistance, eng::layerBit(enemyLayer))) {
            Fighter* f = Fighter::Of(*hit.collider);
            if (f && f == owner) continue;
            if (f && f->playerType == enemyType) hitFighter = f, hitPoint = hit.point;
            break;
        }
    }
    if (hitFighter) {
        hitFighter->GotDamage(damage, direction * kHitForce);
        SpawnImpact(hitFighter->Body()->position() + kImpactAbove, spawn);
        ShowTracer(spawn, hitPoint);
    } else {
        ShowTracer(spawn, spawn + direction * (attackRange * 2));
    }
}

void RangedWeapon::ShowTracer(const eng::Vec3& from, const eng::Vec3& to) {
    missleDuration = kTracerSeconds;
    eng::LineRenderer* line = missle.get();
    if (!line) return;
    // World space keeps the line where the shot went while the fighter moves on.
    line->worldSpace = true;
    line->points.resize(2);
    line->points[0] = from;
    line->points[1] = to;
    line->setEnabled(true);
}

// The impacts are the arena's, lent through the fighter holding the gun.
void RangedWeapon::SpawnImpact(const eng::Vec3& position, const eng::Vec3& lookAt) {
    const Fighter* owner = object()->getInParent<Fighter>();
    if (ArenaController* a = owner ? owner->arena.get() : nullptr) a->SpawnImpact(position, lookAt);
}

// A pooled projectile counts as free until it is switched on, so two calls without a launch
// between them return the same one.
Projectile* RangedWeapon::GetProjectile() {
    Projectile* p = FirstFree(projectilesPool);
    return p ? p : InitProjectile();
}

Projectile* RangedWeapon::InitProjectile() {
    Projectile* p = GrowPool(projectilesPool, *object()->scene(), templateProjectile);
    if (!p) eng::log::warn("gun '{}' has no projectile template carrying a projectile", object()->name());
    return p;
}

} // namespace Quorrel::Arena
