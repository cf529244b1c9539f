#pragma once
// An arena mode played through the game binary's driver on a data folder: the mode chosen
// from the start, tapped to play, and a scripted player that either steers straight at the
// nearest living target or never touches the stick. A mode's run says where its player and
// its targets are in the driver's mode state.
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/driver_process.h"

namespace testing_support {

inline constexpr int kLookFrames = 6; // the scripted player looks at the game every 6 frames

struct ArenaDriverRun {
    DriverProcess driver;

    ArenaDriverRun(std::string mode, const std::string& dataDir, int seed, int settleFrames = 0)
        : driver({"--data-dir", dataDir, "--seed", std::to_string(seed)}), mode_(std::move(mode)),
          settleFrames_(settleFrames) {}
    virtual ~ArenaDriverRun() = default;

    // The first level up, the mode chosen, set up and its cover lifted, tapped to play.
    void play() {
        ASSERT_TRUE(driver.until({{"gameState", "Ready"}}, 20));
        ASSERT_EQ(driver.request({{"cmd", "select"}, {"mode", mode_}}).value("ok", false), true);
        ASSERT_TRUE(driver.until({{"scene", mode_}}, 20));
        ASSERT_TRUE(driver.until({{"gameState", "Ready"}}, 20));
        ASSERT_TRUE(driver.until({{"noScreen", "LoadingPopup"}}, 5));
        ASSERT_EQ(driver.click("GamePlayMenu/buttonTapToPlay"), "");
        if (settleFrames_ > 0) driver.step(settleFrames_);
    }

    // The stick held from me toward the nearest living target; false when none is left.
    bool steerToward(const eng::Json& me, const eng::Json& targets) {
        double best = 1e9, dx = 0, dz = 0;
        for (const eng::Json& t : targets) {
            if (!t["alive"].get<bool>()) continue;
            const double x = t["position"][0].get<double>() - me[0].get<double>();
            const double z = t["position"][2].get<double>() - me[2].get<double>();
            if (std::hypot(x, z) < best) best = std::hypot(x, z), dx = x, dz = z;
        }
        if (best > 1e8 || best < 1e-3) return false;
        driver.request({{"cmd", "joystick"}, {"x", dx / best}, {"y", dz / best}});
        return true;
    }
    virtual bool steer(const eng::Json& mode) = 0;

    // Plays until the match is decided; the mode's last state in play and the first after.
    struct Played {
        eng::Json lastInPlay, decided;
    };
    Played playOut(bool steerOn, double maxSeconds) {
        Played p;
        for (int i = 0; i < static_cast<int>(maxSeconds * 60) / kLookFrames; ++i) {
            const eng::Json mode = driver.mode();
            if (mode["phase"] != "Play") {
                p.decided = mode;
                break;
            }
            p.lastInPlay = mode;
            if (steerOn) steer(mode);
            driver.step(kLookFrames);
        }
        return p;
    }

  private:
    std::string mode_;
    int settleFrames_;
};

} // namespace testing_support
