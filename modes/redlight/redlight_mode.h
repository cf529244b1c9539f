#pragma once
// Red light, green light: eleven runners race along +z toward the finish while the doll at
// the far end looks away (green light) and watches (red light); the guards shoot whoever
// moves while it watches. The scene: a sand course between high walls, the start area with
// its spawn points, the finish line, the giant doll with its head states, the guards, the
// red and green overlays, the camera following the player's name tag, and the controller.
#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace RedLightGreenLight {

inline constexpr const char* kSceneName = "RedLightGreenLight";

// The mode's authored numbers.
struct Def {
    float finishZ = 110;    // m from the start line to the finish line
    float duration = 180;   // s on the clock
    float halfWidth = 15;   // m from the centre to a wall
    float wallHeight = 9;   // m
    float dollZ = 124;      // m, where the doll stands
    float dollScale = 2.0f; // the doll's size (1: 9 m tall): it towers over the walls
    // The doll's rhythm: a 1 s head turn, watches of 2.5-4 s, look-aways from 5 s down to 2.5 s.
    float minAttackDuration = 2.5f, maxAttackDuration = 4; // s
    float attackCooldown = 5, minAttackCooldown = 2.5f;    // s
    float dropCooldownPercentage = 10;                     // %
    float runnerVelocity = 4;                              // 1/s, pace change rate
    eng::Vec3 cameraOffset{0, 8.0f, -12.5f};               // m from the player's name tag
};

// Builds the scene (its builder, also used by tests and benchmarks).
void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace RedLightGreenLight
