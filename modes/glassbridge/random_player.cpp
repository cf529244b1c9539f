// A random jumper for soak runs: once the jump buttons show and its contestant stands, it
// presses one of them at random after a random pause.
#include "modes/kit/random_player.h"
#include "modes/glassbridge/glassbridge_mode.h"

namespace GlassBridge {

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    using Quorrel::kit::RandomPlayer;
    constexpr int kMinFrames = 10, kMaxFrames = 120;
    return std::make_unique<RandomPlayer>(seed, [](RandomPlayer& p, const eng::Json& mode) {
        RandomPlayer::Move move;
        const eng::Json& me = mode.value("player", eng::Json::object());
        const bool standing =
            me.value("alive", false) && !me.value("inAir", true) && !me.value("finished", false);
        if (mode.value("ui", eng::Json::object()).value("playShown", false) && standing)
            move.requests.push_back(
                RandomPlayer::Click(p.random().range(0, 2) == 0 ? "*/ButtonLeft" : "*/ButtonRight"));
        move.frames = p.random().range(kMinFrames, kMaxFrames);
        return move;
    });
}

} // namespace GlassBridge
