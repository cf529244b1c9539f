#pragma once
// The doll at the far end of the course: it looks away for a while (green light), turns
// its head for exactly one second (the warning), then watches (red light) and shoots every
// runner the game controller reports moving: the guards fire a visible bullet at each body
// (modes/kit/armed_guards.h). Every watch shortens the following look-aways by
// dropCooldownPercentage, down to minAttackCooldown.
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "modes/kit/armed_guards.h"
#include "modes/redlight/types.h"

namespace eng {
class Animator;
}

namespace RedLightGreenLight {

class DollController : public eng::ComponentOf<DollController> {
  public:
    static constexpr float kTurnSeconds = 1; // s from the head starting to turn to watching

    // --- authored
    eng::Ref<eng::Animator> animator;  // plays "Boss_Rotate_Head" / "Boss_UnRotate_Head"
    float minAttackDuration = 2.5f;    // s, shortest watch
    float maxAttackDuration = 4;       // s, longest watch
    float attackCooldown = 5;          // s, the first look-away
    float minAttackCooldown = 2.5f;    // s, floor of every later look-away
    float dropCooldownPercentage = 10; // % each watch takes off the next look-away
    eng::Ref<Quorrel::kit::ArmedGuards> guards;

    // --- state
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

    eng::TweenHandle turn_; // the one-second head turn
};

} // namespace RedLightGreenLight
