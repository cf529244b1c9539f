#pragma once
// The chamber panel's choice as rules: the player has a few seconds to tap one of the
// chambers for the bullet; when the time runs out one is chosen at random. Only the first
// choice counts.
#include "engine/core/random.h"

namespace RussianRoulette {

class ChamberChoice {
  public:
    // Opens the choice with the fill full.
    void Init(int chambers, float seconds);

    // A tap on a chamber: the chamber chosen, or -1 when one was chosen already (or the
    // chamber does not exist).
    int Tap(int chamber);
    // Runs the fill down; when it empties, a chamber is drawn and chosen, and returned.
    // -1 otherwise.
    int Advance(float dt, eng::Random& random);

    float fill() const { return seconds_ > 0 ? left_ / seconds_ : 0.0f; }
    bool clicked() const { return clicked_; }
    bool done() const { return done_; } // the time ran out
    int chosen() const { return chosen_; }

  private:
    int chambers_ = 6;
    float seconds_ = 5, left_ = 0;
    bool clicked_ = false, done_ = false;
    int chosen_ = -1;
};

} // namespace RussianRoulette
