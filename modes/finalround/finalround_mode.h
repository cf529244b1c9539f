#pragma once
// The final round: a melee duel on a wet court at night, in the rain. The player's fighter
// and the opponents each carry a melee weapon; the player steers with the on-screen
// joystick and strikes by itself whenever an opponent is in reach. Every opponent dead
// before the clock runs out wins; being killed, or the clock running out (the guards
// around the court shoot), loses. The camera follows the player from above and pulls
// back as the duel spreads; the rain falls around the camera wherever it goes.
#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace FinalRound {

inline constexpr const char* kSceneName = "FinalRound";

// The mode's authored numbers.
struct Def {
    float gameDuration = 40;           // s on the clock
    int totalEnemies = 1;              // opponents in the duel
    eng::Vec2 courtSize{22, 26};       // m, x by z
    eng::Vec3 startPosition{0, 0, -6}; // m, the player's spot, facing +z
    float spawnZ = 6;                  // m, the row of the opponents' spawn points
    int spawnPoints = 5;               // along that row
    float spawnSpacing = 2.5f;         // m between them
    float playerDamage = 0.3f;         // health per hit of the player's weapon (of 10)
    float opponentDamage = 0.6f;       // health per hit of an opponent's weapon
    float opponentSpeed = 4;           // m/s, a heavy, slow opponent (the player: 10)
    float swingSeconds = 0.15f;        // s a swing's hit volume is live
    float cameraPitch = 52;            // degrees down from level
    eng::Vec3 rainOffset{0, 0, 6};     // m from the camera, on the ground plane
};

// Builds the scene (its builder, also used by tests and benchmarks).
void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace FinalRound
