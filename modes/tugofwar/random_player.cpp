// A random puller for soak runs: it presses the power button in bursts and pauses, at
// rates from idle to frantic.
#include "modes/kit/random_player.h"
#include "modes/tugofwar/tugofwar_mode.h"

namespace TugOfWar {

std::unique_ptr<Quorrel::kit::RandomPlayer> MakeRandomPlayer(uint64_t seed) {
    using Quorrel::kit::RandomPlayer;
    constexpr int kMaxPauseFrames = 40;
    return std::make_unique<RandomPlayer>(seed, [](RandomPlayer& p, const eng::Json& mode) {
        RandomPlayer::Move move;
        if (mode.value("powerBarShown", false))
            move.requests.push_back(RandomPlayer::Click("*/UsePowerButton"));
        move.frames = p.random().range(1, kMaxPauseFrames);
        return move;
    });
}

} // namespace TugOfWar
