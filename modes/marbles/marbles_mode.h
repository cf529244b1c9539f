#pragma once
// Marbles: the player and one opponent each hold a hand of marbles and take turns flicking
// one from a common start point down a dirt alley toward a hole. A marble that rests a second
// in the hole wins its owner every marble on the field. Whoever must shoot with an empty hand
// loses, and so does the player who has no more marbles than the opponent when the clock runs
// out; a guard shoots the loser. The scene "Marbles": the alley with its hole, the start point,
// the two contestants and their sides, two guards, the camera, the canvas and the controller.
#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace ShootingMarble {

inline constexpr const char* kSceneName = "Marbles";
inline constexpr int kMarbleLayer = 8; // what the thrower's ray picks

// The mode's authored numbers (metres, seconds, newtons).
struct Def {
    int marbleNumber = 5;      // marbles in each hand at the start
    float gameDuration = 60;   // s on the clock
    float timeToNextTurn = 1;  // s after a shot before the turn may pass
    float resultDelay = 3;     // s from the guard's shot to the result
    float goalRestSeconds = 1; // s a marble rests in the hole to score
    float holeDistance = 3.6f; // m from the start point to the hole's centre, along z
    float force = 6;           // N per unit of the throw vector (5 N is 1 m/s on a marble)
    eng::Vec3 minThrow{-1.2f, 0.5f, 1.2f}, maxThrow{1.2f, 2.6f, 5.0f};
    // A force that rests a marble in the hole, per axis.
    eng::Vec3 minForceWin{-0.5f, 5.0f, 15.0f}, maxForceWin{0.5f, 8.0f, 21.0f};
    // The opponent's ordinary shot, per axis, and its chance (percent) of a goal-landing one.
    eng::Vec3 minEnemyForce{-2.5f, 4.0f, 8.0f}, maxEnemyForce{2.5f, 10.0f, 30.0f};
    float enemyWinPercentage = 30;
};

void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit (its scene and its random player); once at start-up.
void Register();

} // namespace ShootingMarble
