// A random runner for soak runs: it holds the screen (stops) and lets go (runs) for random
// stretches, mostly heeding the doll, now and then not; a touch ends the first-game hint.
#include "modes/kit/random_player.h"
#include "modes/redlight/redlight_mode.h"

namespace RedLightGreenLight {

namespace {

using Quorrel::kit::RandomPlayer;

constexpr float kHeedShare = 0.8f;             // how often it stops while the doll looks
constexpr int kMinFrames = 4, kMaxFrames = 40; // frames between two looks

RandomPlayer::Move run(RandomPlayer& p, const eng::Json& mode) {
    const bool watched = mode.value("dollState", "Idle") != "Idle";
    // Any touch ends the first-game hint.
    const bool tutorial = mode.value("gameState", "") == "Tutorial";
    const bool hold = tutorial || p.random().value() < (watched ? kHeedShare : 1 - kHeedShare);
    RandomPlayer::Move move;
    if (hold != p.Holding(1)) move.requests.push_back(p.Touch(hold ? "down" : "up", 0.5f, 0.6f, 1));
    move.frames = p.random().range(kMinFrames, kMaxFrames);
    return move;
}

} // namespace

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    return std::make_unique<RandomPlayer>(seed, run);
}

} // namespace RedLightGreenLight
