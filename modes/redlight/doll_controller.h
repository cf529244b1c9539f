#pragma once
// The doll at the far end of the course: it looks away for a while (green light), turns
// its head for exactly one second (the warning), then watches (red light) and shoots every
// runner the game controller reports moving, with a visible bullet from one of its guns
// and an impact sound at the body. Every watch shortens the following look-aways by
// dropCooldownPercentage, down to minAttackCooldown.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "gameplay/effects/bullet_impact.h"
#include "gameplay/effects/gun_controller.h"
#include "gameplay/effects/missle_controller.h"
#include "modes/redlight/red_light_types.h"

namespace eng {
class Animator;
}

namespace RedLightGreenLight {

class DollController : public eng::ComponentOf<DollController> {
  public:
    static constexpr float kTurnSeconds = 1; // s from the head starting to turn to watching
    static constexpr int kPoolSize = 5;      // impacts and bullets made up front

    // --- authored
    eng::Ref<eng::Animator> animator;  // plays "Boss_Rotate_Head" / "Boss_UnRotate_Head"
    float minAttackDuration = 2.5f;    // s, shortest watch
    float maxAttackDuration = 4;       // s, longest watch
    float attackCooldown = 5;          // s, the first look-away
    float minAttackCooldown = 2.5f;    // s, floor of every later look-away
    float dropCooldownPercentage = 10; // % each watch takes off the next look-away
    const eng::SceneObject* templateBulletImpact = nullptr;
    eng::Ref<eng::SceneObject> gunsParent;
    const eng::SceneObject* templateMissle = nullptr;

    // --- state
    std::vector<eng::Ref<Quorrel::BulletImpact>> bulletImpactsPool;
    std::vector<eng::Ref<Quorrel::MissleController>> misslesPool;
    std::vector<eng::Ref<Quorrel::GunController>> guns;
    float curAttackDuration = 0;       // s left in this watch
    float curAttackCooldown = 0;       // s, the next look-away before the floor
    float curAttackCooldownTiming = 0; // s left in this look-away
    DollState dollState = DollState::Idle;

    void Init();
    // Looks away at once and starts a fresh green light.
    void Revive();
    // Starts a watch of `duration` seconds now; ignored unless looking away.
    void ForceAttack(float duration);

  protected:
    void onUpdate(float dt) override;
    void onDisable() override;

  private:
    void StartAttack(float duration);
    void GoIdle();
    void Detect();
    void KillTurn();
    void RecallShots();
    Quorrel::MissleController* FreeMissle();
    Quorrel::BulletImpact* FreeImpact();

    eng::TweenHandle turn_; // the one-second head turn
};

} // namespace RedLightGreenLight
