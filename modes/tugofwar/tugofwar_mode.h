#pragma once
// Tug of war: two teams of eight on two raised platforms pull one rope across the chasm
// between them. The player is one member of the left team and boosts it from a power bar;
// every quarter second the rope slides toward the side that pulls harder, and the bots'
// strength is re-rolled every second (the right team's a little stronger). When a side's
// front member is dragged off its edge, that side has lost: the winners haul the rope
// their way, the losers drop one by one into the chasm, and the result follows. No clock,
// no revive. The scene "TugOfWar": the platforms and the chasm, the rope, the member
// slots, the camera that follows the player, the power bar and the controller.
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "modes/tugofwar/pull_rules.h"

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace TugOfWar {

inline constexpr const char* kSceneName = "TugOfWar";

// The mode's authored numbers (metres and seconds).
struct Def {
    PullDef pull;
    int teamSize = 8;          // members a side, the anchor at the back included
    float slotSpacing = 0.95f; // m between members along the rope
    float edgeGap = 1.2f;      // m from the front member to its platform's edge
    float chasmWidth = 4;      // m between the two edges
    float chasmDepth = 14;     // m from the platforms' top down to the chasm floor
    float platformLength = 30; // m: long enough for the winners' 15 m haul
    float platformWidth = 5;   // m
    float ropeHeight = 1.02f;  // m above the platform, in the pullers' hands
    float haulDistance = 15;   // m the winners haul the rope
    float haulSeconds = 4;     // s the haul takes
    float resultDelay = 3;     // s of cheering before the result
    float ropeTweenSeconds = 0.24f;
    float cameraSmoothTime = 0.35f;
    // Behind the player's team and to its side: the rope runs into the picture, the chasm and
    // the other team beyond the player.
    eng::Vec3 cameraOffset{-3.0f, 6.0f, -10.5f}; // m from the player
    eng::Vec3 cameraLookOffset{3.6f, -2.0f, 0};  // m from the player to where the camera looks
    float cameraFieldOfView = 62;                // degrees, vertical
    float fallShotDepth = 0.55f;                 // share of the chasm's depth the fall shot looks down to
};

void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace TugOfWar
