#pragma once
// The toy's jaws: held open, or snapped shut on a bite.
#include "engine/anim/animator.h"
#include "engine/core/object.h"

namespace CrocodileDentist {

class CrocodileController : public eng::ComponentOf<CrocodileController> {
  public:
    eng::Ref<eng::SceneObject> Head; // the neck's pivot (the jaws' parent)
    eng::Ref<eng::Animator> Ani;

    void SetNormal() { play("Croc_Idle"); }
    void SetClose() { play("Croc_Lock"); }
    bool Closed() const { return Ani && Ani->currentStateName(0) == "Croc_Lock"; }

  private:
    void play(const char* state) {
        if (Ani) Ani->play(state, 0, 0);
    }
};

} // namespace CrocodileDentist
