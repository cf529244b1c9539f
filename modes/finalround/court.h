#pragma once
// The final round's stage: a wet court at night inside low concrete walls, its painted
// lines, puddles that catch the light, floodlights at the corners and the guards standing
// by them. Bright enough on a phone: the court reads, the fighters stand out against it.
#include "engine/core/object.h"
#include "modes/finalround/finalround_mode.h"
#include "modes/kit/armed_guards.h"

namespace eng {
class Scene;
}

namespace FinalRound {

struct Court {
    eng::SceneObject* root = nullptr;
    Quorrel::kit::ArmedGuards* guards = nullptr;
};

Court BuildCourt(eng::Scene& scene, const Def& def);

} // namespace FinalRound
