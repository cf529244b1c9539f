// A random fighter for soak runs: it holds the joystick toward a random heading for a
// random while, now and then lets go, and more often than not runs from the nearest armed
// opponent (the way a player who cannot fight yet would).
#include <cmath>

#include "modes/kit/random_player.h"
#include "modes/nightkilling/nightkilling_mode.h"

namespace NightKilling {

namespace {

using Quorrel::kit::RandomPlayer;

constexpr float kFleeShare = 0.6f;              // moves that run from the nearest armed opponent
constexpr float kRestShare = 0.1f;              // moves that let the stick go
constexpr int kMinFrames = 15, kMaxFrames = 90; // frames a move lasts

// The direction (x, z) away from the nearest living armed opponent, or none.
bool awayFromArmed(const eng::Json& mode, eng::Vec2& out) {
    const eng::Json& fighters = mode.value("fighters", eng::Json::array());
    if (fighters.empty() || !fighters[0].contains("position")) return false;
    const eng::Json& me = fighters[0]["position"];
    const eng::Vec2 own{me[0].get<float>(), me[2].get<float>()};
    float best = 1e9f;
    for (size_t i = 1; i < fighters.size(); ++i) {
        const eng::Json& f = fighters[i];
        if (!f.value("alive", false) || f["heldProp"].is_null()) continue;
        const eng::Vec2 at{f["position"][0].get<float>(), f["position"][2].get<float>()};
        const float d = glm::distance(at, own);
        if (d < best && d > 1e-3f) best = d, out = (own - at) / d;
    }
    return best < 1e9f;
}

RandomPlayer::Move fight(RandomPlayer& p, const eng::Json& mode) {
    eng::Random& rng = p.random();
    RandomPlayer::Move move;
    move.frames = rng.range(kMinFrames, kMaxFrames);
    eng::Vec2 away{0, 0};
    const float roll = rng.value();
    if (roll < kRestShare) {
        move.requests.push_back(RandomPlayer::Joystick(0, 0));
    } else if (roll < kRestShare + kFleeShare && awayFromArmed(mode, away)) {
        move.requests.push_back(RandomPlayer::Joystick(away.x, away.y));
    } else {
        const float a = rng.range(0.0f, 6.2831853f);
        move.requests.push_back(RandomPlayer::Joystick(std::sin(a), std::cos(a)));
    }
    return move;
}

} // namespace

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    return std::make_unique<RandomPlayer>(seed, fight);
}

} // namespace NightKilling
