#pragma once
// The hunt played through the game binary's driver on a data folder: the mode chosen from
// the start, tapped to play, and a scripted player that either steers straight at the
// nearest living runner or never touches the stick.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "support/driver_process.h"

namespace missionshooter_test {

using eng::Json;

inline constexpr int kLookFrames = 6; // the scripted player looks at the game every 6 frames

struct Hunt {
    testing_support::DriverProcess driver;

    Hunt(const std::string& dataDir, int seed)
        : driver({"--data-dir", dataDir, "--seed", std::to_string(seed)}) {}

    // The first level up, the hunt chosen, set up and its cover lifted, tapped to play.
    void play() {
        ASSERT_TRUE(driver.until({{"gameState", "Ready"}}, 20));
        ASSERT_EQ(driver.request({{"cmd", "select"}, {"mode", "MissionShooter"}}).value("ok", false), true);
        ASSERT_TRUE(driver.until({{"scene", "MissionShooter"}}, 20));
        ASSERT_TRUE(driver.until({{"gameState", "Ready"}}, 20));
        ASSERT_TRUE(driver.until({{"noScreen", "LoadingPopup"}}, 5));
        ASSERT_EQ(driver.click("GamePlayMenu/buttonTapToPlay"), "");
        driver.step(1);
    }

    // The stick held toward the nearest living runner; false when none is left.
    bool steerAtRunner(const Json& mode) {
        const Json& me = mode["player"]["position"];
        double best = 1e9, dx = 0, dz = 0;
        for (const Json& r : mode["runners"]) {
            if (!r["alive"].get<bool>()) continue;
            const double x = r["position"][0].get<double>() - me[0].get<double>();
            const double z = r["position"][2].get<double>() - me[2].get<double>();
            if (std::hypot(x, z) < best) best = std::hypot(x, z), dx = x, dz = z;
        }
        if (best > 1e8 || best < 1e-3) return false;
        driver.request({{"cmd", "joystick"}, {"x", dx / best}, {"y", dz / best}});
        return true;
    }

    // Plays until the hunt is decided; the mode's last state in play and the first after.
    struct Played {
        Json lastInPlay, decided;
    };
    Played playOut(bool steer) {
        Played p;
        for (int i = 0; i < 90 * 60 / kLookFrames; ++i) {
            const Json mode = driver.mode();
            if (mode["phase"] != "Play") {
                p.decided = mode;
                break;
            }
            p.lastInPlay = mode;
            if (steer) steerAtRunner(mode);
            driver.step(kLookFrames);
        }
        return p;
    }
};

} // namespace missionshooter_test
