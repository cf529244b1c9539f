#pragma once
// The glass bridge: contestants cross a chasm one after another over sixteen glass panels
// in two zigzag lanes. Each jump goes across to the other lane one row ahead or two rows
// ahead in the same lane; the tempered panels hold, the others shatter under the first
// contestant who lands on them. The player waits for its place in the queue, then has five
// seconds for its first jump, and thirty seconds of play to reach the far platform.
// The scene: the start and far platforms over the chasm, the bridge's beams and panels,
// the contestants, the follow camera and the fall camera, the mode's own canvas (the place
// number, the turn texts, the two jump buttons) and the controller.
#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace Quorrel::kit {
class RandomPlayer;
}

namespace eng {
class Scene;
}

namespace GlassBridge {

inline constexpr const char* kSceneName = "GlassBridge";

// The mode's authored numbers.
struct Def {
    float panelWidth = 1.3f;                // m, a square panel's side
    float paddingX = 0.9f;                  // m between the two lanes
    float paddingZ = 0.5f;                  // m between two rows
    int bots = 15;                          // bot start points (at most sixteen)
    float clockSeconds = 30;                // s of play on the clock
    float turnCountdown = 5;                // s for the player's first jump once its turn comes
    float jumpAngle = 45;                   // degrees, the launch angle of every jump
    float chasmDepth = 24;                  // m from the panels down to the chasm floor
    float deadTriggerDepth = 1.8f;          // m below the panels where a fall is fatal
    float reviveBehind = 0.5f;              // m behind the last panel that held, for a revive
    float farJump = 6;                      // m ahead for the jump onto the far platform
    float farJumpSpread = 2;                // m either side of it
    eng::Vec3 cameraOffset{0, 6.2f, -6.6f}; // m from the player
};

// Builds the scene (its builder, also used by tests and benchmarks).
void BuildScene(eng::Scene& scene, const Def& def = {});
// The mode's random player for soak runs (see modes/kit/random_player.h).
std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed);
// Registers the mode with the kit; once at start-up.
void Register();

} // namespace GlassBridge
