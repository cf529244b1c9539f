#pragma once
// Feeds a skinned part's MeshRenderer with the figure skeleton's skinning matrices after
// the animator (and any physical pose blended over it) has posed the bones. The part's
// object must sit at the skeleton's root with no offset (the "Body" of a figure).
#include "engine/core/object.h"

namespace eng {
class MeshRenderer;
class Skeleton;
} // namespace eng

namespace Quorrel {

class BonePalette : public eng::ComponentOf<BonePalette> {
public:
    // Copies the palette now (also done every frame at the end of the update).
    void refresh();

protected:
    void onEnable() override { refresh(); }
    void onLateUpdate(float) override { refresh(); }
};

} // namespace Quorrel
