#pragma once
// A gun muzzle that fires a visible projectile at a point: the bullet leaves the muzzle
// flash (gunFX), flies at 500 m/s and switches itself off on arrival. Callers aim one
// unit above a contestant's body.
#include "engine/core/object.h"
#include "engine/render/particles.h"
#include "gameplay/effects/missle_controller.h"

namespace Quorrel {

class GunController : public eng::ComponentOf<GunController> {
  public:
    static constexpr float kBulletSpeed = 500; // m/s

    eng::Ref<eng::ParticleSystem> gunFX; // the muzzle flash, placed at the muzzle

    // Flies bullet from the muzzle to target and returns the bullet's object (null when
    // there is no gunFX to fire from). A bullet still in flight starts over from the
    // muzzle; its earlier flight is dropped.
    eng::SceneObject* Shoot(MissleController& bullet, const eng::Vec3& target);
};

} // namespace Quorrel
