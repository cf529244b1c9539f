#pragma once
// The night's rhythm: light and dark phases in turn, each lasting a random time drawn from
// its own range when it begins (both ends included).
#include "engine/core/random.h"

namespace NightKilling {

struct LightTimes {
    float minLightTime = 4, maxLightTime = 6; // s of a light phase
    float minDarkTime = 6, maxDarkTime = 9;   // s of a dark phase
};

class LightCycle {
  public:
    explicit LightCycle(const LightTimes& times = {}) : times_(times) {}

    void setTimes(const LightTimes& times) { times_ = times; }
    const LightTimes& times() const { return times_; }

    // A light (or dark) phase begins now.
    void TurnOn(eng::Random& rng);
    void TurnOff(eng::Random& rng);
    // Runs the phase on by dt seconds; true once its time is up (the other phase is due).
    bool Tick(float dt);

    bool light() const { return light_; }
    float timeLeft() const { return timeLeft_; } // s of this phase

  private:
    LightTimes times_;
    bool light_ = true;
    float timeLeft_ = 0;
};

} // namespace NightKilling
