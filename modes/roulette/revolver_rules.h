#pragma once
// The revolver's draw as rules, with no scene: the pull on which the single bullet fires
// (never the first, the second to the sixth alike), the pulls made so far, the cheat that
// keeps the player's own pulls empty, and who shoots first.
#include "engine/core/random.h"

namespace RussianRoulette {

struct RevolverDef {
    int chambers = 6;
    int playerFirstChance = 50; // percent of games the player shoots first
};

class RevolverRules {
  public:
    explicit RevolverRules(const RevolverDef& def = {}) : def_(def) {}

    // A new game: bulletSlot drawn in [1, chambers), no pulls made, the cheat off.
    void Load(eng::Random& random);
    // True when the player's contestant takes the first turn.
    bool DrawPlayerFirst(eng::Random& random) const;

    // One pull of the trigger: true when it fires (bulletIndex has reached bulletSlot,
    // unless it is the player's pull under the cheat). An empty pull counts.
    bool Pull(bool byPlayer);

    int bulletSlot = 1;    // empty pulls before the bullet fires, 1..chambers-1
    int bulletIndex = 0;   // pulls made so far
    bool neverDie = false; // cheat: the player's pulls never fire

  private:
    RevolverDef def_;
};

} // namespace RussianRoulette
