#pragma once
// A random slapper for soak runs: it presses the hit button, lets the needle swing for a
// random while and stops it.
#include "modes/kit/random_player.h"

namespace SlapPaper {

class RandomPlayer : public Quorrel::kit::RandomPlayer {
  public:
    using Quorrel::kit::RandomPlayer::RandomPlayer;
    Move Next(const eng::Json& mode) override;
};

} // namespace SlapPaper
