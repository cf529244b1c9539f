#include "modes/slappaper/random_player.h"

namespace SlapPaper {

namespace {
constexpr int kMaxSwingFrames = 240; // four swings at 60 frames a second
} // namespace

RandomPlayer::Move RandomPlayer::Next(const eng::Json& mode) {
    Move move;
    const eng::Json meter = mode.value("meter", eng::Json::object());
    if (mode.value("tapToHit", false)) {
        move.requests.push_back(Click("*/buttonGroupTapToHit"));
    } else if (meter.value("running", false)) {
        move.requests.push_back(Click("*/buttonGroupMeter"));
    }
    move.frames = random_.range(1, kMaxSwingFrames);
    return move;
}

} // namespace SlapPaper
