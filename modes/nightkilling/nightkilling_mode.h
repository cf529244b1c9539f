#pragma once
// The night killing: a ragdoll brawl with prop weapons in a walled yard that goes dark and
// light by turns. The player's fighter and four opponents; surviving the night or killing
// every opponent wins. The scene: the yard (floor, walls, crates and drums for cover,
// floodlights), its navigation mesh, the props, the fighters' template, the arena camera
// that pulls back as the fight spreads, the darkness and the pool of light that follows
// the player, the joystick and the opening message, and the controllers.
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "modes/nightkilling/light_cycle.h"

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace NightKilling {

inline constexpr const char* kSceneName = "NightKilling";

// The mode's authored numbers.
struct Def {
    // Four opponents: enough that one is usually near in the dark and that the first
    // weapons go fast, few enough that a player who keeps away from the armed ones mostly
    // lives to see the morning (a fifth makes a night a coin toss).
    int opponents = 4;
    // 45 s: three dark phases, long enough for the opponents to arm and hunt, short enough
    // that surviving stays a real way to win.
    float gameDuration = 45;
    LightTimes lightTimes{.minLightTime = 4, .maxLightTime = 6, .minDarkTime = 6, .maxDarkTime = 9};
    eng::Vec2 yardSize{22, 26}; // m, x by z
    float playerSpeed = 6;      // m/s: the player outruns the opponents
    float opponentSpeed = 4.5f; // m/s
    float health = 10;          // three hard blows and a bit
    float rotateSpeed = 100;    // N·m, the base of the turning torque
    float cameraPitch = 58;     // degrees down
    float fieldOfView = 50;     // degrees, vertical
    float poolRange = 5.2f;     // m, the reach of the light that follows the player
};

// Builds the scene (its builder, also used by tests and benchmarks).
void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace NightKilling
