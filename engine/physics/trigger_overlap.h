#pragma once
// Inside the physics world: how a trigger meets a convex shape. A trigger only needs to
// know whether the two overlap, so the pair skips the penetration depth and the contact
// points a solid pair works out each step; one point stands for the touch.
#include <btBulletDynamicsCommon.h>

namespace eng::detail {

// The world's near callback: trigger pairs of two convex shapes are tested for overlap
// alone; every other pair goes Bullet's usual way.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

} // namespace eng::detail
