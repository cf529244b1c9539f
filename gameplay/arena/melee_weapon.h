#pragma once
// A melee weapon: each swing plays one of its swing variants on the owner (animation on
// layer 0 and the variant's effect), switches the attack volume on for the variant's
// attackDuration and plays a swing sound. A collider tagged enemyTag that enters the
// volume hurts its fighter when that fighter is of enemyType and not invincible (the hit
// makes it invincible, so one swing through several of its colliders hurts it once).
#include <string>
#include <vector>

#include "gameplay/arena/attack_area.h"
#include "gameplay/arena/effect_hit.h"
#include "gameplay/arena/weapon.h"

namespace Quorrel {
class Character;
}

namespace Quorrel::Arena {

class MeleeWeapon : public WeaponOf<MeleeWeapon> {
  public:
    static constexpr float kHitForce = 1000; // N along the volume's forward

    // --- authored
    std::string enemyTag;              // only colliders on objects with this tag can be hit
    std::string hitSfx;                // the hit sound ("": none)
    eng::Ref<AttackArea> attackArea;   // the hit volume
    std::vector<EffectHit> effectHits; // swing variants (at least one)
    bool doubleHitSoundOnBots = false; // a hit on a BOT plays its hit sound twice

    // A swing by character unless the cooldown still runs.
    bool Shoot(Character& character);
    void TriggerEnter(eng::Collider& other);
    void PlaySFX() { PlayRandom(sfx); }
    void PlayHitSFX() { PlayRandom(hitSfx); }

    bool Use(Fighter& owner, const eng::Vec3& aimPosition) override;
    bool attacking() const override;
    bool swingsUpperBody() const override { return true; }
    void Holster() override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    int listener_ = 0;
};

} // namespace Quorrel::Arena
