#pragma once
// The final round through the driver on a fresh data folder: the scripted player steers at
// the nearest living opponent (the fighters after the player's own).
#include "modes/support/arena_driver.h"

namespace finalround_test {

using eng::Json;

struct Duel : testing_support::ArenaDriverRun {
    Duel(const std::string& name, int seed)
        : ArenaDriverRun("FinalRound", testing_support::freshDataDir(name), seed) {}

    bool steer(const Json& mode) override {
        const Json& f = mode["fighters"];
        Json opponents = Json::array();
        for (size_t i = 1; i < f.size(); ++i)
            opponents.push_back(f[i]);
        return steerToward(f[0]["position"], opponents);
    }
    Played playOut(bool steerOn) { return ArenaDriverRun::playOut(steerOn, 60); }
};

} // namespace finalround_test
