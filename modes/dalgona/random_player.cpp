// A random needle for soak runs: it presses on the needle's tip and wanders the finger over
// the candy, now and then lifting it; a crack sends the needle back and it presses again.
#include <algorithm>
#include <cmath>

#include "modes/dalgona/dalgona_mode.h"
#include "modes/kit/random_player.h"

namespace Dalgona_Candy {

namespace {

using Quorrel::kit::RandomPlayer;

constexpr float kLiftChance = 0.02f;                 // per move
constexpr float kTurn = 0.6f;                        // radians a move may turn the heading
constexpr float kMinStep = 0.004f, kMaxStep = 0.02f; // of the screen per frame
const eng::Vec2 kAreaMin{0.1f, 0.2f}, kAreaMax{0.9f, 0.85f};

struct Finger {
    eng::Vec2 at{0.5f, 0.5f}; // screen 0..1
    float heading = 0;        // radians
};

RandomPlayer::Move drag(Finger& f, RandomPlayer& p, const eng::Json& mode) {
    RandomPlayer::Move move;
    // The needle went back to rest (a crack) and lost the finger: lift and press again.
    if (p.Holding() && mode.value("canPress", true) && !mode.value("isPress", false)) {
        move.requests.push_back(p.Touch("up", f.at.x, f.at.y));
        return move;
    }
    if (!p.Holding()) {
        const eng::Json tip = mode.value("needleTipScreen", eng::Json::array({0.5, 0.8}));
        f.at = {tip.at(0).get<float>(), tip.at(1).get<float>()};
        move.requests.push_back(p.Touch("down", f.at.x, f.at.y));
        return move;
    }
    if (p.random().value() < kLiftChance) {
        move.requests.push_back(p.Touch("up", f.at.x, f.at.y));
        move.frames = p.random().range(5, 20);
        return move;
    }
    f.heading += p.random().range(-kTurn, kTurn);
    const float step = p.random().range(kMinStep, kMaxStep);
    f.at = glm::clamp(f.at + step * eng::Vec2(std::cos(f.heading), std::sin(f.heading)), kAreaMin, kAreaMax);
    move.requests.push_back(p.Touch("move", f.at.x, f.at.y));
    return move;
}

} // namespace

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    return std::make_unique<RandomPlayer>(
        seed, [finger = Finger{}](RandomPlayer& p, const eng::Json& mode) mutable {
            return drag(finger, p, mode);
        });
}

} // namespace Dalgona_Candy
