// A random hunter for soak runs: mostly it heads for the nearest living runner, now and
// then it wanders off in a random direction or lets the stick go, for a random while each.
#include "modes/kit/random_player.h"
#include "modes/missionshooter/missionshooter_mode.h"

namespace MissionShooter {

namespace {
constexpr int kMinFrames = 10, kMaxFrames = 60;
constexpr float kChaseShare = 0.7f, kWanderShare = 0.2f; // the rest: the stick let go

// The flat direction from the player to the nearest living runner in the mode's state.
bool towardNearest(const eng::Json& mode, eng::Vec2& out) {
    const eng::Json& me = mode["player"]["position"];
    const eng::Vec2 from{me[0].get<float>(), me[2].get<float>()};
    float best = 1e9f;
    for (const eng::Json& r : mode.value("runners", eng::Json::array())) {
        if (!r.value("alive", false)) continue;
        const eng::Vec2 d = eng::Vec2(r["position"][0].get<float>(), r["position"][2].get<float>()) - from;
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

} // namespace MissionShooter
