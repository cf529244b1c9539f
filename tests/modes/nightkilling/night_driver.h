#pragma once
// The night killing played through the game binary's driver on a fresh data folder: the
// mode chosen from the start and tapped to play, and a scripted player that either keeps
// away from the armed opponents or walks into the nearest armed one.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "support/driver_process.h"

namespace nightkilling_test {

using eng::Json;

inline constexpr int kLookFrames = 6; // the scripted player looks at the game every 6 frames

class NightDriver {
  public:
    testing_support::DriverProcess driver;

    NightDriver(const std::string& name, int seed)
        : driver({"--data-dir", testing_support::freshDataDir(name), "--seed", std::to_string(seed)}) {}

    // The first level up, the night chosen, set up and its cover lifted, tapped to play.
    // False (with the failure recorded) when any step does not come.
    bool play() {
        if (!driver.until({{"gameState", "Ready"}}, 20)) return fail("the first level never got ready");
        if (!driver.request({{"cmd", "select"}, {"mode", "NightKilling"}}).value("ok", false))
            return fail("the night could not be chosen");
        if (!driver.until({{"scene", "NightKilling"}}, 20) || !driver.until({{"gameState", "Ready"}}, 20) ||
            !driver.until({{"noScreen", "LoadingPopup"}}, 5))
            return fail("the night never got ready");
        if (const std::string e = driver.click("GamePlayMenu/buttonTapToPlay"); !e.empty()) return fail(e);
        return true;
    }

    // Plays the night out, looking every kLookFrames frames: the mode's state in the first
    // frame after play (null when the night never ended within a minute).
    Json playOut(bool keepAway) {
        for (int i = 0; i < 60 * 60 / kLookFrames; ++i) {
            const Json mode = driver.mode();
            if (mode["phase"] != "Play") return mode;
            keepAway ? KeepAway(mode) : WalkIntoTheArmed(mode);
            driver.step(kLookFrames);
        }
        return nullptr;
    }

  private:
    static constexpr double kThreatRange = 10; // m: armed opponents further off are no worry
    static constexpr double kLookAhead = 3;    // m: where a step in a direction leads
    static constexpr double kWallRoom = 3;     // m kept from the walls
    static constexpr double kCoverRoom = 1.6;  // m kept from crates and drums

    static bool fail(const std::string& what) {
        ADD_FAILURE() << what;
        return false;
    }
    static double x(const Json& p) { return p[0].get<double>(); }
    static double z(const Json& p) { return p[2].get<double>(); }

    void stick(double dx, double dz) { driver.request({{"cmd", "joystick"}, {"x", dx}, {"y", dz}}); }

    // Of sixteen directions, the one whose step ends furthest from the armed opponents
    // near, out of the corners and off the cover; with none near, back to the open middle.
    void KeepAway(const Json& mode) {
        const Json& f = mode["fighters"];
        const Json& me = f[0]["position"];
        const double hx = mode["yard"][0].get<double>() / 2, hz = mode["yard"][1].get<double>() / 2;
        bool threat = false;
        double best = -1e9, bx = 0, bz = 0;
        for (int k = 0; k < 16; ++k) {
            const double a = 2 * M_PI * k / 16, dx = std::sin(a), dz = std::cos(a);
            const double px = x(me) + dx * kLookAhead, pz = z(me) + dz * kLookAhead;
            double score = 0;
            for (size_t i = 1; i < f.size(); ++i) {
                if (!f[i]["alive"].get<bool>() || f[i]["heldProp"].is_null()) continue;
                const Json& o = f[i]["position"];
                if (std::hypot(x(o) - x(me), z(o) - z(me)) > kThreatRange) continue;
                threat = true;
                score -= 1 / std::max(0.5, std::hypot(px - x(o), pz - z(o)));
            }
            const double room = std::min(hx - 1.2 - std::abs(px), hz - 1.2 - std::abs(pz));
            if (room < kWallRoom) score -= (kWallRoom - room) * 0.25;
            for (const Json& c : mode["cover"])
                if (std::hypot(px - c[0].get<double>(), pz - c[1].get<double>()) < kCoverRoom) score -= 0.3;
            if (score > best) best = score, bx = dx, bz = dz;
        }
        if (threat) return stick(bx, bz);
        const double n = std::hypot(x(me), z(me));
        n > 2 ? stick(-x(me) / n * 0.5, -z(me) / n * 0.5) : stick(0, 0);
    }

    // Straight at the nearest armed opponent (standing still while nobody is armed).
    void WalkIntoTheArmed(const Json& mode) {
        const Json& f = mode["fighters"];
        const Json& me = f[0]["position"];
        double best = 1e9, dx = 0, dz = 0;
        for (size_t i = 1; i < f.size(); ++i) {
            if (!f[i]["alive"].get<bool>() || f[i]["heldProp"].is_null()) continue;
            const double ox = x(f[i]["position"]) - x(me), oz = z(f[i]["position"]) - z(me);
            if (std::hypot(ox, oz) < best) best = std::hypot(ox, oz), dx = ox, dz = oz;
        }
        if (best < 1e8 && best > 1e-3) stick(dx / best, dz / best);
    }
};

} // namespace nightkilling_test
