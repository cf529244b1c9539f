#pragma once
// A melee weapon's hit volume: a trigger collider on the weapon, inactive between swings.
// Each swing switches it on for activeDuration seconds of game time (it switches itself
// off); every collider that enters it meanwhile is offered to onTriggerEntered (the
// physics hook itself is onTriggerEnter).
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/physics/physics_listener.h"

namespace Quorrel::Arena {

class AttackArea : public eng::ComponentOf<AttackArea>, public eng::PhysicsListener {
  public:
    eng::Signal<eng::Collider&> onTriggerEntered;
    float activeDuration = 0.5f; // s; set by the weapon before each swing

    void onTriggerEnter(eng::Collider& other) override;

  protected:
    void onEnable() override;

  private:
    eng::Routine AutoDisable();
};

} // namespace Quorrel::Arena
