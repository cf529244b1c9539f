#pragma once
// The hunt through the driver on a data folder: the scripted player steers at the nearest
// living runner.
#include "modes/support/arena_driver.h"

namespace missionshooter_test {

using eng::Json;

struct Hunt : testing_support::ArenaDriverRun {
    Hunt(const std::string& dataDir, int seed) : ArenaDriverRun("MissionShooter", dataDir, seed, 1) {}

    bool steer(const Json& mode) override { return steerToward(mode["player"]["position"], mode["runners"]); }
    Played playOut(bool steerOn) { return ArenaDriverRun::playOut(steerOn, 90); }
};

} // namespace missionshooter_test
