// A random thrower for soak runs: in its own turn it drags the waiting marble up the screen
// at a random speed and slant and lets go; now and then it drags it down or holds it still,
// which puts the marble back.
#include "modes/kit/random_player.h"
#include "modes/marbles/marbles_mode.h"

namespace ShootingMarble {

namespace {

using Quorrel::kit::RandomPlayer;

constexpr float kPutBackShare = 0.1f;           // drags that go down the screen
constexpr int kMinFrames = 10, kMaxFrames = 40; // frames between two looks

RandomPlayer::Move step(RandomPlayer& p, const eng::Json& mode) {
    RandomPlayer::Move move;
    move.frames = p.random().range(kMinFrames, kMaxFrames);
    const eng::Json& cur = mode.contains("curMarble") ? mode["curMarble"] : eng::Json();
    if (!mode.value("playerTurn", false) || !cur.is_object() || !cur.value("waiting", false) ||
        !cur.contains("screen"))
        return move;
    const eng::Vec2 from = glm::clamp(eng::Vec2(cur["screen"][0].get<float>(), cur["screen"][1].get<float>()),
                                      eng::Vec2(0), eng::Vec2(1));
    eng::Random& r = p.random();
    const float up = r.value() < kPutBackShare ? -r.range(0.02f, 0.1f) : r.range(0.05f, 0.3f);
    const eng::Vec2 to =
        glm::clamp(eng::Vec2(from.x + r.range(-0.06f, 0.06f), from.y - up), eng::Vec2(0), eng::Vec2(1));
    move.requests.push_back(RandomPlayer::Drag(from, to, r.range(0.08f, 0.4f)));
    return move;
}

} // namespace

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    return std::make_unique<RandomPlayer>(seed, step);
}

} // namespace ShootingMarble
