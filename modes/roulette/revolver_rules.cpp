/*
 * Decides each pull by comparing the pulls made so far with a threshold drawn once per game.
 */
#include "modes/roulette/revolver_rules.h"

#include <algorithm>

namespace RussianRoulette {

void RevolverRules::Load(eng::Random& random) {
    bulletSlot = random.range(1, std::max(2, def_.chambers));
    bulletIndex = 0;
    neverDie = false;
}

bool RevolverRules::DrawPlayerFirst(eng::Random& random) const {
    return random.range(0, 100) < def_.playerFirstChance;
}

bool RevolverRules::Pull(bool byPlayer) {
    // Not ==, because a pull spared by the cheat moves the count past bulletSlot, and the
    // opponent's next pull must still fire.
    const bool fires = bulletIndex >= bulletSlot && !(byPlayer && neverDie);
    if (!fires) ++bulletIndex;
    return fires;
}

} // namespace RussianRoulette
