/*
 * Builds driver requests as JSON and remembers held touches, so that a run can lift them all at
 * its end. On top of that, a ready-made step for joystick modes draws what to do, asks a mode's
 * Toward function for a direction when chasing, and returns one stick request with the frames to
 * hold it.
 */
#include "modes/kit/random_player.h"

#include <string_view>

namespace Quorrel::kit {

std::vector<eng::Json> RandomPlayer::LetGo() {
    std::vector<eng::Json> ups;
    for (const auto& [id, at] : held_)
        ups.push_back({{"cmd", "touch"}, {"phase", "up"}, {"x", at.x}, {"y", at.y}, {"id", id}});
    held_.clear();
    return ups;
}

eng::Json RandomPlayer::Touch(const char* phase, float x, float y, int id) {
    // A phase other than "up" counts as held, and a repeated id just moves the stored point, which
    // is where LetGo lifts it.
    if (std::string_view(phase) == "up")
        held_.erase(id);
    else
        held_[id] = {x, y};
    return {{"cmd", "touch"}, {"phase", phase}, {"x", x}, {"y", y}, {"id", id}};
}

eng::Json RandomPlayer::Drag(eng::Vec2 from, eng::Vec2 to, float seconds) {
    return {{"cmd", "drag"}, {"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"seconds", seconds}};
}

eng::Json RandomPlayer::Joystick(float x, float y) {
    return {{"cmd", "joystick"}, {"x", x}, {"y", y}};
}

eng::Json RandomPlayer::Click(const std::string& path) {
    return {{"cmd", "click"}, {"target", path}};
}

std::unique_ptr<RandomPlayer> MakeChaser(uint64_t seed, const ChaseDef& def, Toward toward) {
    return std::make_unique<RandomPlayer>(seed, [def, toward](RandomPlayer& p, const eng::Json& mode) {
        RandomPlayer::Move move;
        eng::Random& rng = p.random();
        const float pick = rng.value();
        eng::Vec2 stick{0, 0};
        // One draw is split by the shares: with 0.6 and 0.25, a pick of 0.7 wanders and 0.9 sends
        // a zero stick, which lets go.
        if (pick < def.chaseShare) {
            if (toward) toward(mode, stick);
        } else if (pick < def.chaseShare + def.wanderShare) {
            const float a = rng.range(0.0f, glm::two_pi<float>());
            stick = {std::sin(a), std::cos(a)};
        }
        move.requests.push_back(RandomPlayer::Joystick(stick.x, stick.y));
        move.frames = rng.range(def.minFrames, def.maxFrames);
        return move;
    });
}

bool TowardNearest(const eng::Json& from, const eng::Json& others, eng::Vec2& out) {
    if (!from.is_array() || from.size() < 3 || !others.is_array()) return false;
    const eng::Vec2 me{from[0].get<float>(), from[2].get<float>()};
    float best = 1e9f;
    for (const eng::Json& o : others) {
        const eng::Json& p = o.value("position", eng::Json());
        if (!o.value("alive", false) || !p.is_array() || p.size() < 3) continue;
        const eng::Vec2 d = eng::Vec2(p[0].get<float>(), p[2].get<float>()) - me;
        const float length = glm::length(d);
        // The length floor avoids dividing by zero for an entry on the position itself. From (0,
        // 0), an entry at x 3, z 4 has length 5 and gives out (0.6, 0.8).
        if (length < best && length > 1e-3f) best = length, out = d / length;
    }
    return best < 1e9f;
}

} // namespace Quorrel::kit
