#pragma once
// What a fighter holds: a melee weapon or a gun. The fighter asks it to swing or fire at
// its aim point whenever a target is in attackRange; the weapon refuses while its
// cooldown runs. Its sounds are names in the mode's sound table, played through the arena
// at a random volume and pitch from its ranges.
#include <string>

#include "engine/core/object.h"
#include "engine/render/particles.h"
#include "gameplay/arena/arena_types.h"

namespace Quorrel::Arena {

class Fighter;

class Weapon : public eng::Component {
  public:
    // --- authored
    float timeBetweenUses = 0.2f;           // s of cooldown after each use
    eng::Ref<eng::ParticleSystem> muzzle;   // played on each use; may be absent
    PlayerType enemyType = PlayerType::BOT; // only fighters of this type take damage
    float damage = 1;                       // health per hit
    std::string sfx;                        // the use sound ("": none)
    float maxVolume = 1, minVolume = 0.8f;
    float maxPitch = 1.1f, minPitch = 0.9f;
    float attackRange = 5; // m: the owner uses the weapon on targets this close
    std::string holdState; // the owner's upper-body animator state while holding it ("": none)

    // --- state
    float timeCooldown = 0; // s until the next use; counts down every frame, below zero too

    // A swing or shot by owner toward aimPosition; false when the cooldown refused it.
    virtual bool Use(Fighter& owner, const eng::Vec3& aimPosition) = 0;
    // A swing in progress (its owner stands still meanwhile).
    virtual bool attacking() const { return false; }
    // A use that swings the owner's arms (its upper body layer fades back in after it).
    virtual bool swingsUpperBody() const { return false; }
    // Puts away whatever a use left out (a live hit volume, a tracer): the owner died or
    // starts over.
    virtual void Holster() {}

  protected:
    void onUpdate(float dt) override { timeCooldown -= dt; }
    // The sound at a random volume and pitch, where the weapon is (nothing for "").
    void PlayRandom(const std::string& sound);
};

template <typename T> class WeaponOf : public Weapon {
  public:
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    size_t footprint() const override { return sizeof(T); }
};

} // namespace Quorrel::Arena
