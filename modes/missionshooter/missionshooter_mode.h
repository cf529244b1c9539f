#pragma once
// The mission shooter: a timed hunt in an open sand arena. The player's fighter carries a
// gun that aims and fires by itself at the nearest runner in range; the player only steers
// with the on-screen joystick. Runners wander the arena and never stop and never fight
// back. Every runner down before the clock runs out wins (a cheer and a win pose); when
// time is up the guards around the arena shoot the player. The first play of the mode
// shows how to steer until the first touch.
#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace MissionShooter {

inline constexpr const char* kSceneName = "MissionShooter";
inline constexpr int kRunnerLayer = 12; // the runners' walking bodies: what the gun's ray sees
inline constexpr int kHunterLayer = 13; // the player's walking body
inline constexpr int kRagdollLayer = 9; // every puppet's muscles (the engine's "Ragdoll")

// The mode's authored numbers.
struct Def {
    float gameDuration = 35;            // s on the clock
    int totalRunners = 10;              // runners to hunt
    eng::Vec2 arenaSize{26, 30};        // m, x by z
    eng::Vec3 startPosition{0, 0, -11}; // m, the player's spot near the near wall, facing +z
    int spawnPoints = 16;               // on a ring inside the walls
    float spawnInset = 3.5f;            // m from the walls to that ring
    float spawnClearance = 6;           // m: no spawn point this close to the player's start
    float runningInset = 2;             // m the runners' wandering keeps from the walls
    float playerSpeed = 8;              // m/s
    float runnerSpeed = 4.5f;           // m/s, a run the hunter can catch
    float gunDamage = 1.25f;            // health per hit (of 10): eight hits, 1.6 s of fire
    float gunRange = 5;                 // m: the gun fires at runners this close
    float cameraPitch = 58;             // degrees down from level
    float cameraDistance = 11;          // m from the player's body
};

// Builds the scene (its builder, also used by tests and benchmarks).
void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace MissionShooter
