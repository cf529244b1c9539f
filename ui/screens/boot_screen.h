#pragma once
// The boot scene's plain screen: the game's name on the night-navy background. A player
// the filter keeps out sees only this.
#include "engine/core/scene.h"

namespace Quorrel {

void BuildBootScreen(eng::Scene& scene);

} // namespace Quorrel
