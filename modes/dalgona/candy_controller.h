#pragma once
// One authored candy: its plate ("Base") and shape ("Inner") as fragments, the shape's
// collider ("Inner_Collider", tagged "Star"), the groove layer ("st") and its crack decals.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "modes/dalgona/physic_controller.h"
#include "modes/dalgona/piece.h"

namespace Dalgona_Candy {

class DalgonaCandy_CandyController : public eng::ComponentOf<DalgonaCandy_CandyController> {
  public:
    std::vector<eng::Ref<DalgonaCandy_CandyLayer>> layers;
    std::vector<eng::Ref<DalgonaCandy_PhysicController>> physics; // the Base one first, then Inner
    std::vector<eng::Ref<eng::SceneObject>> cracks;
    eng::Ref<eng::SceneObject> transformBase, transformInner;
    int crackIndex = -1;
    eng::Vec3 defaultBasePosition{0}, defaultBaseAngle{0}; // local metres, local Euler degrees
    eng::Vec3 defaultInnerPosition{0}, defaultInnerAngle{0};
    eng::Ref<eng::SceneObject> Inner_Collider;

    // Finds the parts by name (the template's set-up).
    void EditorInit();
    // Whole again: tweens on base and inner killed, cracks hidden, layers whole, parts back
    // where they were authored, fragments still, the shape's collider on.
    void Init();
    int PieceCount() const;
    void HideLayers();
    void HideCracks();
    // Every part flies apart; the groove, the cracks and the shape's collider go.
    void BreakCandy(eng::Random& random);

  protected:
    void onCreate() override;
};

} // namespace Dalgona_Candy
