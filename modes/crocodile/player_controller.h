#pragma once
// A contestant of the crocodile game: seated on its cushion, it walks along the navigation
// mesh to the tooth it chose, kneels and presses it, and walks back, unless the tooth was
// bad: then the jaws snap shut on it and it goes limp.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/nav/nav_components.h"
#include "engine/render/particles.h"
#include "engine/ui/world_label.h"
#include "gameplay/character/character.h"

namespace CrocodileDentist {

class TeethController;

class PlayerController : public eng::ComponentOf<PlayerController> {
  public:
    bool isAi = true;
    eng::Ref<eng::NavAgentComponent> agent;
    eng::Ref<Quorrel::Character> character;
    eng::Vec3 target{0, 0, 0};          // m, the chosen tooth
    eng::Vec3 defaultPosition{0, 0, 0}; // m, the seat
    bool needLookAt = false;            // faces target every frame
    bool isRunning = false;             // on its way, pressing, or bitten
    eng::Ref<eng::WorldLabel> NameTag;
    eng::Ref<eng::ParticleSystem> hitBlood; // the spray of a bite
    eng::Ref<eng::SceneObject> deadBlood;   // the pool under it

    eng::Animator* Ani() const;
    // Faces p horizontally at once.
    void LockAtTarget(const eng::Vec3& p);
    // Alive again, the ragdoll brought to where the contestant sits.
    void TeleReset();
    // Off to press the tooth (the walk, the press and the way back or the bite).
    void SetOpenTeeth(TeethController& tooth);
    // Back on its seat, facing p, seated, the blood gone.
    void Seat(const eng::Vec3& facing);
    bool bitten() const { return bitten_; }
    const TeethController* tooth() const { return _teethController.get(); }

  protected:
    void onCreate() override;
    void onLateUpdate(float dt) override;

  private:
    eng::Routine CRPlayerAction();
    eng::Routine walkTo(eng::Vec3 point);
    void bite();

    eng::Ref<TeethController> _teethController;
    bool bitten_ = false;
};

} // namespace CrocodileDentist
