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

} // namespace Quorrel::kit
