#pragma once
// A visible projectile's flight: the object turns to its target and tweens there in a
// straight line at speed (m/s), then switches itself off. A flight still under way on the
// same object is dropped first, so it can neither land the object nor switch it off.
#include "engine/core/object.h"

namespace Quorrel {

void FlyTo(eng::SceneObject& object, const eng::Vec3& target, float speed);

} // namespace Quorrel
