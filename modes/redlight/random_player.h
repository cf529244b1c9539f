#pragma once
// A random runner for soak runs: it holds the screen (stops) and lets go (runs) for random
// stretches, mostly heeding the doll, now and then not; a touch ends the first-game hint.
#include "modes/kit/random_player.h"

namespace RedLightGreenLight {

class RandomPlayer : public Quorrel::kit::RandomPlayer {
  public:
    using Quorrel::kit::RandomPlayer::RandomPlayer;
    Move Next(const eng::Json& mode) override;
};

} // namespace RedLightGreenLight
