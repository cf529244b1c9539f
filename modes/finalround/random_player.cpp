// A random duellist for soak runs: now it goes for the nearest living opponent, now it
// wanders off in a random direction, now it lets the stick go, for a random while each.
#include "modes/kit/random_player.h"
#include "modes/finalround/finalround_mode.h"

namespace FinalRound {

namespace {
constexpr int kMinFrames = 10, kMaxFrames = 90;
constexpr float kChaseShare = 0.6f, kWanderShare = 0.25f; // the rest: the stick let go

// The flat direction from the player to the nearest living opponent in the mode's state.
bool towardNearest(const eng::Json& mode, eng::Vec2& out) {
    const eng::Json& fighters = mode.value("fighters", eng::Json::array());
    if (fighters.empty() || fighters[0].value("type", "") != "Player") return false;
    const eng::Json& me = fighters[0]["position"];
    const eng::Vec2 from{me[0].get<float>(), me[2].get<float>()};
    float best = 1e9f;
    for (size_t i = 1; i < fighters.size(); ++i) {
        if (!fighters[i].value("alive", false)) continue;
        const eng::Json& p = fighters[i]["position"];
        const eng::Vec2 d = eng::Vec2(p[0].get<float>(), p[2].get<float>()) - from;
        if (glm::length(d) < best && glm::length(d) > 1e-3f) best = glm::length(d), out = glm::normalize(d);
    }
    return best < 1e9f;
}
} // namespace

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    using Quorrel::kit::RandomPlayer;
    return std::make_unique<RandomPlayer>(seed, [](RandomPlayer& p, const eng::Json& mode) {
        RandomPlayer::Move move;
        eng::Random& rng = p.random();
        const float pick = rng.value();
        eng::Vec2 stick{0, 0};
        if (pick < kChaseShare) {
            towardNearest(mode, stick);
        } else if (pick < kChaseShare + kWanderShare) {
            const float a = rng.range(0.0f, glm::two_pi<float>());
            stick = {std::sin(a), std::cos(a)};
        }
        move.requests.push_back(RandomPlayer::Joystick(stick.x, stick.y));
        move.frames = rng.range(kMinFrames, kMaxFrames);
        return move;
    });
}

} // namespace FinalRound
