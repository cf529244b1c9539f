#pragma once
// On a shot contestant's head (the head's own body): the first time the fallen head
// strikes the ground after it comes alive, one blood pool spreads under it, however often
// the head bounces.
#include "engine/core/object.h"
#include "engine/physics/physics_listener.h"

namespace RussianRoulette {

class HeaderHitGround : public eng::ComponentOf<HeaderHitGround>, public eng::PhysicsListener {
  public:
    bool isGrounded = false;
    eng::Ref<eng::SceneObject> fxTemplate; // the pool: placed and switched on
    int pools = 0;                         // pools spread since the scene was made

    void onCollisionEnter(const eng::Collision& collision) override;

  protected:
    void onEnable() override { isGrounded = false; }
};

} // namespace RussianRoulette
