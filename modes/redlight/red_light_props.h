#pragma once
// The stage pieces of the red light, green light scene, made of the engine's primitives:
// the sand field with its lines and walls, the giant doll with its turning "Head", the
// pink guards whose rifles are the doll's guns, and the tree behind the doll.
#include "engine/core/object.h"
#include "modes/redlight/red_light_scene.h"

namespace eng {
class Scene;
}

namespace RedLightGreenLight::props {

// The ground, the start and finish lines, the distance stripes, the walls and their
// colliders. Returns the road segments' parent.
eng::SceneObject* BuildField(eng::Scene& scene, const CourseDef& def);
// The doll facing the field (-z), its Animator on the returned root, the head a child
// named "Head" whose face is its local +z.
eng::SceneObject* BuildDoll(eng::Scene& scene, const CourseDef& def);
// Guards in pink with black masks and rifles under a "Guns" object; each rifle's muzzle
// carries a GunController with its flash. Returns the "Guns" object.
eng::SceneObject* BuildGuards(eng::Scene& scene, const CourseDef& def);

} // namespace RedLightGreenLight::props
