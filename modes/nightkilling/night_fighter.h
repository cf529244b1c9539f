#pragma once
// The night fighter's template, kept inactive in the scene: the arena fighter's parts
// (avatar, bar, ring, blood) on the active ragdoll tuned for the brawl, its path agent and
// the light the player carries. The arena clones it for the player and every opponent.
#include "modes/nightkilling/nightkilling_mode.h"
#include "modes/nightkilling/player_controller.h"

namespace NightKilling {

PlayerController* BuildNightFighter(eng::Scene& scene, const Def& def, Quorrel::kit::ModeSounds* sounds);

} // namespace NightKilling
