/*
 * Counts down the present phase; the caller must answer a true Tick with TurnOn or TurnOff, or it
 * stays true.
 */
#include "modes/nightkilling/light_cycle.h"

namespace NightKilling {

void LightCycle::TurnOn(eng::Random& rng) {
    timeLeft_ = rng.range(times_.minLightTime, times_.maxLightTime);
    light_ = true;
}

void LightCycle::TurnOff(eng::Random& rng) {
    timeLeft_ = rng.range(times_.minDarkTime, times_.maxDarkTime);
    light_ = false;
}

bool LightCycle::Tick(float dt) {
    timeLeft_ -= dt;
    return timeLeft_ <= 0;
}

} // namespace NightKilling
