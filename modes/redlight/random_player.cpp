#include "modes/redlight/random_player.h"

namespace RedLightGreenLight {

namespace {
constexpr float kHeedShare = 0.8f;             // how often it stops while the doll looks
constexpr int kMinFrames = 4, kMaxFrames = 40; // frames between two looks
} // namespace

RandomPlayer::Move RandomPlayer::Next(const eng::Json& mode) {
    const bool watched = mode.value("dollState", "Idle") != "Idle";
    // Any touch ends the first-game hint.
    const bool tutorial = mode.value("gameState", "") == "Tutorial";
    const bool hold = tutorial || random_.value() < (watched ? kHeedShare : 1 - kHeedShare);
    Move move;
    if (hold != Holding(1)) move.requests.push_back(Touch(hold ? "down" : "up", 0.5f, 0.6f, 1));
    move.frames = random_.range(kMinFrames, kMaxFrames);
    return move;
}

} // namespace RedLightGreenLight
