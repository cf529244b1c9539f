#pragma once
// A contestant of the revolver game: seated at the table, it takes the revolver to its
// head on its turn and pulls; the opponent after a moment, the player when the shoot
// button is pressed. Shot, it goes limp and its head is flung aside; spared, it cheers.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/particles.h"
#include "engine/ui/world_label.h"
#include "gameplay/character/character.h"
#include "modes/roulette/header_hit_ground.h"

namespace RussianRoulette {

class PlayerController : public eng::ComponentOf<PlayerController> {
  public:
    static constexpr int kHeadMuscle = 9;

    eng::Ref<Quorrel::Character> character;
    bool isPlayer = false;
    bool isLive = true;
    eng::Ref<eng::ParticleSystem> fxBlood; // the head shot's splash
    eng::Ref<eng::SceneObject> fxBlood2;   // the pool under the head
    eng::Ref<eng::SceneObject> revolver;   // the one it holds, in the right hand
    eng::Ref<eng::WorldLabel> nameTag;
    eng::Ref<HeaderHitGround> headHitGround;

    // Seated and alive at its chair, facing its way; the revolver put away, no blood.
    void Init(bool player);
    // Its turn: the revolver to the head, then the pull.
    void Shoot();
    // Relief.
    void PlayAnimSound();

  private:
    eng::Routine CRShoot();
    void shot();
    void attachHeadWatch();

    eng::Quat seatRotation_{1, 0, 0, 0};
};

} // namespace RussianRoulette
