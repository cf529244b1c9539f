#pragma once
// A random needle for soak runs: it presses on the needle's tip and wanders the finger over
// the candy, now and then lifting it; a crack sends the needle back and it presses again.
#include "modes/kit/random_player.h"

namespace Dalgona_Candy {

class RandomPlayer : public Quorrel::kit::RandomPlayer {
  public:
    using Quorrel::kit::RandomPlayer::RandomPlayer;
    Move Next(const eng::Json& mode) override;

  private:
    eng::Vec2 at_{0.5f, 0.5f}; // the finger, screen 0..1
    float heading_ = 0;        // radians
};

} // namespace Dalgona_Candy
