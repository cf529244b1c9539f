#pragma once
// Marks an object as a projectile that GunController::Shoot can fly.
#include "engine/core/object.h"

namespace Quorrel {

class MissleController : public eng::ComponentOf<MissleController> {};

} // namespace Quorrel
