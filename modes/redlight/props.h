#pragma once
// The stage pieces of the red light, green light scene, made of the engine's primitives:
// the sand field with its lines and walls, the giant doll with its turning "Head", and the
// tree behind the doll.
#include "engine/core/object.h"
#include "modes/redlight/redlight_mode.h"

namespace eng {
class Scene;
}

namespace RedLightGreenLight::props {

// The ground, the start and finish lines, the distance stripes, the walls and their
// colliders. Returns the road segments' parent.
eng::SceneObject* BuildField(eng::Scene& scene, const Def& def);
// The doll facing the field (-z), its Animator on the returned root, the head a child
// named "Head" whose face is its local +z.
eng::SceneObject* BuildDoll(eng::Scene& scene, const Def& def);

} // namespace RedLightGreenLight::props
