#pragma once
// Feeds a skinned part's MeshRenderer with the figure skeleton's skinning matrices after
// the animator (and any physical pose blended over it) has posed the bones. The part's
// object must sit at the skeleton's root with no offset (the "Body" of a figure).
// The copy runs at the end of each frame, after every late update, so the ragdoll's pose
// written in late update shows in the same frame whatever order the components run in.
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class MeshRenderer;
class Skeleton;
} // namespace eng

namespace Quorrel {

class BonePalette : public eng::ComponentOf<BonePalette> {
  public:
    // Copies the palette now (also done at the end of every frame).
    void refresh();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    eng::Routine copyEachFrame();
    eng::RoutineHandle copying_;
};

} // namespace Quorrel
