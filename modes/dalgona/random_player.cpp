#include "modes/dalgona/random_player.h"

#include <algorithm>
#include <cmath>

namespace Dalgona_Candy {

namespace {
constexpr float kLiftChance = 0.02f;                 // per move
constexpr float kTurn = 0.6f;                        // radians a move may turn the heading
constexpr float kMinStep = 0.004f, kMaxStep = 0.02f; // of the screen per frame
const eng::Vec2 kAreaMin{0.1f, 0.2f}, kAreaMax{0.9f, 0.85f};
} // namespace

RandomPlayer::Move RandomPlayer::Next(const eng::Json& mode) {
    Move move;
    const bool canPress = mode.value("canPress", true);
    // The needle went back to rest (a crack) and lost the finger: lift and press again.
    if (Holding() && canPress && !mode.value("isPress", false)) {
        move.requests.push_back(Touch("up", at_.x, at_.y));
        return move;
    }
    if (!Holding()) {
        const eng::Json& tip = mode.value("needleTipScreen", eng::Json::array({0.5, 0.8}));
        at_ = {tip.at(0).get<float>(), tip.at(1).get<float>()};
        move.requests.push_back(Touch("down", at_.x, at_.y));
        return move;
    }
    if (random_.value() < kLiftChance) {
        move.requests.push_back(Touch("up", at_.x, at_.y));
        move.frames = random_.range(5, 20);
        return move;
    }
    heading_ += random_.range(-kTurn, kTurn);
    const float step = random_.range(kMinStep, kMaxStep);
    at_ = glm::clamp(at_ + step * eng::Vec2(std::cos(heading_), std::sin(heading_)), kAreaMin, kAreaMax);
    move.requests.push_back(Touch("move", at_.x, at_.y));
    return move;
}

} // namespace Dalgona_Candy
