#include "modes/kit/random_player.h"

namespace Quorrel::kit {

eng::Json RandomPlayer::Touch(const char* phase, float x, float y, int id) {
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
