#pragma once
// The armed guards who shoot a contestant: guard figures (pink, masked, each with a rifle
// whose muzzle carries a GunController) under one ArmedGuards object. A shot turns the
// chosen guard toward its target at its own height (over turnSeconds; none: it fires as it
// stands), plays its shoot state when it has an animator, flies a visible bullet from the
// muzzle, plays the mode's shot sound and puts an impact at the target facing the muzzle;
// when the bullet arrives the mode hears where it flew (where it kills its contestant).
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "gameplay/effects/bullet_impact.h"
#include "gameplay/effects/gun_controller.h"
#include "gameplay/effects/missle_controller.h"
#include "modes/kit/mode_sounds.h"

namespace eng {
class Scene;
}

namespace Quorrel::kit {

class ArmedGuards : public eng::ComponentOf<ArmedGuards> {
  public:
    static constexpr int kPoolSize = 5; // bullets and impacts made up front

    // --- authored
    std::vector<eng::Ref<GunController>> guns;        // one per guard, found below this object when empty
    const eng::SceneObject* templateBullet = nullptr; // the shared effect templates when null
    const eng::SceneObject* templateImpact = nullptr;
    float turnSeconds = 0;  // s a guard takes to face its target before it fires
    std::string shootState; // the guard's animator state as it fires ("": none)
    eng::Ref<ModeSounds> sounds;
    std::string shotSound = "shot"; // its name in the mode's sound table

    // --- state
    std::vector<eng::Ref<MissleController>> bullets;
    std::vector<eng::Ref<BulletImpact>> impacts;

    // A new attempt: the pools made once, every shot still flying or striking called back,
    // every pending turn and hit dropped.
    void Init();
    // The guard of that index (a random one when -1) shoots at target (m). onHit gets the
    // bullet's direction when it arrives.
    void Shoot(const eng::Vec3& target, std::function<void(const eng::Vec3& direction)> onHit = nullptr,
               int guard = -1);
    // Whether any bullet or impact is out.
    bool AnyShotOut() const;

  private:
    void fire(GunController& gun, const eng::Vec3& target, std::function<void(const eng::Vec3&)> onHit);
    eng::SceneObject* guardOf(const GunController& gun) const;
};

// Where a guard stands and what it faces (m, at its feet's height).
struct GuardSpot {
    eng::Vec3 position;
    eng::Vec3 facing;
};
// A "Guards" object with one guard figure per spot (1.3 times a contestant's size).
ArmedGuards* BuildArmedGuards(eng::Scene& scene, std::span<const GuardSpot> spots);

} // namespace Quorrel::kit
