// The game in a real window on a private X server, played with a real mouse (xdotool)
// while the driver steps its frames: what a new player's quick tap, wheel and window
// manager do. Skipped, with the reason, where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

#include "data/record/user_data.h"
#include "engine/core/data_dir.h"
#include "engine/core/prefs.h"
#include "support/driver_process.h"
#include "support/x_server.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::XServer;

namespace {

constexpr float kFrameW = 720, kFrameH = 1280; // the game's screen, letterboxed into the window

// A returning player (the first game is behind them) whose store answers at once.
std::string returningPlayerDir(const std::string& name) {
    const std::string dir = testing_support::freshDataDir(name);
    eng::DataDirResult opened = eng::openDataDirAt(dir);
    eng::Prefs prefs(opened.dir.prefsPath());
    prefs.setString(UserData::kSaveKey, R"({"_firstTimePlayingGame":false})");
    eng::writeFileAtomic(dir + "/settings.json", R"({"billing_local_delay":0})");
    return dir;
}

class WindowMouse : public ::testing::Test {
  protected:
    std::unique_ptr<XServer> x;
    std::unique_ptr<DriverProcess> game;
    std::string window;
    std::string errors;                 // the game's standard error, for a failure's message
    float scale = 1, left = 0, top = 0; // frame pixels to window pixels

    std::string errorsTail() const {
        const std::string text = eng::readFile(errors).value_or("");
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }

    void SetUp() override {
        if (!testing_support::onPath("Xvfb") || !testing_support::onPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps installs both); "
                            "the real-window tests do not run";
        x = std::make_unique<XServer>();
        if (!x->running()) GTEST_SKIP() << "no private X server: " << x->error();
        // GL drivers keep worker threads the leak checker cannot stop in a child (as in
        // the offscreen screenshot tests); headless runs keep the leak check.
        const std::string dir = returningPlayerDir("window-" + name());
        errors = dir + "/stderr.txt";
        game = std::make_unique<DriverProcess>(
            std::vector<std::string>{"--data-dir", dir, "--seed", "3", "--network", "online"},
            testing_support::DriverProcessDef{
                .windowed = true,
                .env = {"DISPLAY=" + x->display(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                .stderrPath = errors});
        ASSERT_EQ(until({{"screen", "HomeMenu"}, {"noScreen", "LoadingPopup"}}, 10)["met"], true);
        std::string out;
        ASSERT_EQ(x->xdotool({"search", "--name", "Quorrel 3D"}, &out), 0) << "no game window";
        window = out.substr(0, out.find('\n'));
        ASSERT_EQ(x->xdotool({"getwindowgeometry", "--shell", window}, &out), 0);
        float w = 0, h = 0;
        std::istringstream lines(out);
        for (std::string l; std::getline(lines, l);) {
            if (l.rfind("WIDTH=", 0) == 0) w = std::stof(l.substr(6));
            if (l.rfind("HEIGHT=", 0) == 0) h = std::stof(l.substr(7));
        }
        ASSERT_GT(w, 0);
        scale = std::min(w / kFrameW, h / kFrameH);
        left = (w - kFrameW * scale) / 2;
        top = (h - kFrameH * scale) / 2;
    }

    static std::string name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    Json request(const Json& r) { return game->request(r); }
    Json until(const Json& predicate, double seconds) {
        return request({{"cmd", "until"}, {"predicate", predicate}, {"timeout", seconds}});
    }
    void step(int frames) { request({{"cmd", "step"}, {"frames", frames}}); }
    // Frame pixels of a UI element's centre; {-1, -1} when it is not on screen.
    std::pair<float, float> centre(const std::string& path) {
        const Json f = request({{"cmd", "find"}, {"path", path}});
        if (!f.value("exists", false) || !f["screenPosition"].is_array()) return {-1, -1};
        return {f["screenPosition"][0].get<float>(), f["screenPosition"][1].get<float>()};
    }
    bool exists(const std::string& path) {
        return request({{"cmd", "find"}, {"path", path}}).value("exists", false);
    }

    // Runs frames until the game has seen the mouse's last event (X delivers on its own time).
    bool seen(const std::function<bool(const Json& pointer)>& done) {
        for (int i = 0; i < 300; ++i) {
            if (done(request({{"cmd", "state"}})["pointer"])) return true;
            step(1);
        }
        return false;
    }
    void moveTo(std::pair<float, float> frame) {
        const int wx = static_cast<int>(std::lround(left + frame.first * scale));
        const int wy = static_cast<int>(std::lround(top + frame.second * scale));
        ASSERT_EQ(x->xdotool({"mousemove", "--window", window, std::to_string(wx), std::to_string(wy)}), 0);
        const float fx = frame.first / kFrameW, fy = frame.second / kFrameH;
        ASSERT_TRUE(seen([&](const Json& p) {
            return std::abs(p["x"].get<float>() - fx) < 0.01f && std::abs(p["y"].get<float>() - fy) < 0.01f;
        }));
    }
    void button(bool down) {
        ASSERT_EQ(x->xdotool({down ? "mousedown" : "mouseup", "1"}), 0);
        ASSERT_TRUE(seen([&](const Json& p) { return p["held"].get<bool>() == down; }));
    }
    // A quick tap: down and up together, as a finger does it.
    void tap() {
        ASSERT_EQ(x->xdotool({"click", "1"}), 0);
        step(3);
    }
    bool purchaseSheetOpen() { return exists("*/BillingConfirm"); }
};

} // namespace

TEST_F(WindowMouse, AQuickTapAsTheOfferOpensNeverOpensThePurchaseSheet) {
    const std::string offer = "RemoveAdsPopup", buy = "RemoveAdsPopup/buttonRemoveAds";
    // Where the buy button sits once the offer is open.
    ASSERT_EQ(request({{"cmd", "click"}, {"target", "HomeMenu/removeAdsButton"}})["ok"], true);
    step(40);
    const std::pair<float, float> buyAt = centre(buy);
    ASSERT_EQ(request({{"cmd", "click"}, {"target", "RemoveAdsPopup/closeButton"}})["ok"], true);
    ASSERT_FALSE(exists(offer));

    // Opened again, and tapped where its buy button is growing in, a quick player's
    // reaction (a fifth of a second) after it appeared: the button is nearly full size.
    ASSERT_EQ(request({{"cmd", "click"}, {"target", "HomeMenu/removeAdsButton"}})["ok"], true);
    const int64_t opened = request({{"cmd", "state"}})["frame"].get<int64_t>();
    moveTo(buyAt);
    const int64_t moved = request({{"cmd", "state"}})["frame"].get<int64_t>() - opened;
    ASSERT_LT(moved, 10) << "the mouse took too long to arrive for a tap within the pop-in";
    step(static_cast<int>(11 - moved));
    tap();
    EXPECT_FALSE(purchaseSheetOpen()) << "a tap during the pop-in bought";
    // Once it has arrived, a tap on the price opens the store's sheet: the mouse works.
    step(30);
    tap();
    EXPECT_TRUE(purchaseSheetOpen());
    ASSERT_EQ(request({{"cmd", "click"}, {"target", "*/BillingConfirm/buttonCancel"}})["ok"], true);
    ASSERT_EQ(request({{"cmd", "click"}, {"target", "RemoveAdsPopup/closeButton"}})["ok"], true);

    // The offer also opens by itself, every few loads, under the cover that lifts as the
    // HUD's "TAP TO PLAY" comes up: the moment a new player taps to play. Each load here is
    // pressed while the cover still shows and released once it has lifted.
    ASSERT_EQ(request({{"cmd", "select"}, {"mode", "RedLightGreenLight"}})["ok"], true);
    ASSERT_EQ(until({{"screen", "GamePlayMenu"}, {"noScreen", "LoadingPopup"}}, 15)["met"], true);
    const std::pair<float, float> pill = centre("GamePlayMenu/TapPill");
    bool offered = exists(offer);
    for (int load = 0; load < 8 && !offered; ++load) {
        ASSERT_EQ(request({{"cmd", "select"}, {"mode", "RedLightGreenLight"}})["ok"], true);
        ASSERT_EQ(until({{"screen", "LoadingPopup"}}, 5)["met"], true);
        moveTo(pill);
        button(true);
        ASSERT_EQ(until({{"screen", "GamePlayMenu"}, {"noScreen", "LoadingPopup"}}, 15)["met"], true);
        offered = exists(offer);
        step(2);
        button(false);
        step(5);
        EXPECT_FALSE(purchaseSheetOpen()) << load;
        // Nor did the press that began on the cover play the level.
        if (!offered) {
            EXPECT_EQ(request({{"cmd", "state"}})["mode"]["gameState"], "Ready") << load;
        }
    }
    ASSERT_TRUE(offered);
    // Quick taps where "TAP TO PLAY" is, now that the offer stands over it.
    for (int i = 0; i < 3; ++i)
        tap();
    EXPECT_FALSE(purchaseSheetOpen());
    EXPECT_TRUE(exists(offer));
    EXPECT_GT(std::abs(centre(buy).second - pill.second), 100) << "the buy button sits over TAP TO PLAY";
}

TEST_F(WindowMouse, TheWheelScrollsTheModeListAndClosingTheWindowQuits) {
    const std::string list = "HomeMenu/listGameContent";
    const float atTop = centre(list).second;
    ASSERT_GT(atTop, 0);
    moveTo({kFrameW / 2, kFrameH / 2});
    ASSERT_EQ(x->xdotool({"click", "--repeat", "3", "5"}), 0); // three notches towards the user
    for (int i = 0; i < 300 && centre(list).second > atTop - 300; ++i)
        step(1);
    const float scrolled = centre(list).second;
    EXPECT_LT(scrolled, atTop - 300) << "the list did not move up under the wheel";
    ASSERT_EQ(x->xdotool({"click", "--repeat", "6", "4"}), 0); // back up, past the top
    for (int i = 0; i < 300 && centre(list).second < atTop - 0.5f; ++i)
        step(1);
    EXPECT_NEAR(centre(list).second, atTop, 0.5f);

    // Closed from outside, like a window manager's kill: a quit, not a crash.
    ASSERT_EQ(x->xdotool({"windowclose", window}), 0);
    for (int i = 0; i < 300 && request({{"cmd", "step"}, {"frames", 1}}).value("ok", false); ++i) {
    }
    EXPECT_EQ(game->finish(), 0) << errorsTail();
}
