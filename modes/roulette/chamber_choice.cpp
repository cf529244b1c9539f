/*
 * Settles one chamber per Init, by a tap or by a random draw once the time is used up; both routes
 * go through Tap, whose clicked_ flag turns away whatever comes later.
 */
#include "modes/roulette/chamber_choice.h"

namespace RussianRoulette {

void ChamberChoice::Init(int chambers, float seconds) {
    chambers_ = chambers;
    seconds_ = seconds;
    left_ = seconds;
    clicked_ = done_ = false;
    chosen_ = -1;
}

int ChamberChoice::Tap(int chamber) {
    if (clicked_ || chamber < 0 || chamber >= chambers_) return -1;
    clicked_ = true;
    chosen_ = chamber;
    return chamber;
}

int ChamberChoice::Advance(float dt, eng::Random& random) {
    if (clicked_ || done_) return -1;
    left_ -= dt;
    if (left_ > 0) return -1;
    left_ = 0;
    done_ = true;
    return Tap(random.range(0, chambers_));
}

} // namespace RussianRoulette
