// A random slapper for soak runs: it presses the hit button, lets the needle swing for a
// random while and stops it.
#include "modes/kit/random_player.h"
#include "modes/slappaper/slappaper_mode.h"

namespace SlapPaper {

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    using Quorrel::kit::RandomPlayer;
    constexpr int kMaxSwingFrames = 240; // four swings at 60 frames a second
    return std::make_unique<RandomPlayer>(seed, [](RandomPlayer& p, const eng::Json& mode) {
        RandomPlayer::Move move;
        if (mode.value("tapToHit", false))
            move.requests.push_back(RandomPlayer::Click("*/buttonGroupTapToHit"));
        else if (mode.value("meter", eng::Json::object()).value("running", false))
            move.requests.push_back(RandomPlayer::Click("*/buttonGroupMeter"));
        move.frames = p.random().range(1, kMaxSwingFrames);
        return move;
    });
}

} // namespace SlapPaper
