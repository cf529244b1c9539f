#pragma once
// The final round played through the game binary's driver on a fresh data folder: the
// mode chosen from the start, tapped to play, and a scripted player that either steers
// straight at the nearest living opponent or never touches the stick.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "support/driver_process.h"

namespace finalround_test {

using eng::Json;

inline constexpr int kLookFrames = 6; // the scripted player looks at the game every 6 frames

struct Duel {
    testing_support::DriverProcess driver;

    Duel(const std::string& name, int seed)
        : driver({"--data-dir", testing_support::freshDataDir(name), "--seed", std::to_string(seed)}) {}

    // The first level up, the final round chosen, set up and its cover lifted, tapped to play.
    void play() {
        ASSERT_TRUE(driver.until({{"gameState", "Ready"}}, 20));
        ASSERT_EQ(driver.request({{"cmd", "select"}, {"mode", "FinalRound"}}).value("ok", false), true);
        ASSERT_TRUE(driver.until({{"scene", "FinalRound"}}, 20));
        ASSERT_TRUE(driver.until({{"gameState", "Ready"}}, 20));
        ASSERT_TRUE(driver.until({{"noScreen", "LoadingPopup"}}, 5));
        ASSERT_EQ(driver.click("GamePlayMenu/buttonTapToPlay"), "");
    }

    // The stick held toward the nearest living opponent; false when none is left.
    bool steerAtOpponent(const Json& mode) {
        const Json& f = mode["fighters"];
        const Json& me = f[0]["position"];
        double best = 1e9, dx = 0, dz = 0;
        for (size_t i = 1; i < f.size(); ++i) {
            if (!f[i]["alive"].get<bool>()) continue;
            const double x = f[i]["position"][0].get<double>() - me[0].get<double>();
            const double z = f[i]["position"][2].get<double>() - me[2].get<double>();
            if (std::hypot(x, z) < best) best = std::hypot(x, z), dx = x, dz = z;
        }
        if (best > 1e8 || best < 1e-3) return false;
        driver.request({{"cmd", "joystick"}, {"x", dx / best}, {"y", dz / best}});
        return true;
    }

    // Plays until the duel is decided; the mode's last state in play and the first after.
    struct Played {
        Json lastInPlay, decided;
    };
    Played playOut(bool steer) {
        Played p;
        for (int i = 0; i < 60 * 60 / kLookFrames; ++i) {
            const Json mode = driver.mode();
            if (mode["phase"] != "Play") {
                p.decided = mode;
                break;
            }
            p.lastInPlay = mode;
            if (steer) steerAtOpponent(mode);
            driver.step(kLookFrames);
        }
        return p;
    }
};

} // namespace finalround_test
