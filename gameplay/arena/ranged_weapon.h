#pragma once
// A gun that fires instant horizontal rays: each shot (when the cooldown allows) flashes
// the muzzle, casts a ray along the ground plane toward the aim point against the enemy
// layer, hurts the first fighter it meets when that one is of enemyType (with an impact
// on its body), and shows a tracer for 0.05 s: to the hit point, or twice attackRange long
// when it hits nothing. The ray leaves from the holder's axis at the muzzle's height, so a
// target pressed against the barrel is hit too; the holder's own body never stops it.
#include <vector>

#include "engine/render/components.h"
#include "gameplay/arena/projectile.h"
#include "gameplay/arena/weapon.h"

namespace Quorrel::Arena {

class RangedWeapon : public WeaponOf<RangedWeapon> {
  public:
    static constexpr float kHitForce = 1000; // N along the shot
    static constexpr float kTracerSeconds = 0.05f;

    // --- authored
    eng::Ref<eng::SceneObject> projectileSpawnPosition;   // the muzzle point
    const eng::SceneObject* templateProjectile = nullptr; // source of pooled projectiles
    int enemyLayer = 0;                                   // physics layer of the targets
    eng::Ref<eng::LineRenderer> missle;                   // the tracer, two points

    // --- state
    float missleDuration = 0; // s the tracer stays visible
    std::vector<eng::Ref<Projectile>> projectilesPool;

    void Shoot(const eng::Vec3& aimPosition);
    void RayCastShooting(const eng::Vec3& direction);
    void SpawnImpact(const eng::Vec3& position, const eng::Vec3& lookAt);
    void PlaySFX() { PlayRandom(sfx); }
    Projectile* GetProjectile();
    Projectile* InitProjectile();

    bool Use(Fighter& owner, const eng::Vec3& aimPosition) override;
    void Holster() override;

  protected:
    void onUpdate(float dt) override;

  private:
    eng::Vec3 SpawnPoint() const;
    void ShowTracer(const eng::Vec3& from, const eng::Vec3& to);
};

} // namespace Quorrel::Arena
