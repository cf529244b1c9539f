// Offscreen screenshots of the tug of war through the game binary's driver: mid-pull with
// the power bar filled as far as the state says, and the losers going over the edge.
#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
// Its SSE2 path does not build unoptimised (GCC must fold the shift counts to constants).
#define STBI_NO_SIMD
#include <stb_image.h>

#include "engine/render/presenter.h"
#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

struct Px {
    int r, g, b;
};

Px pixel(const std::string& path, double x, double y) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!data) return {-1, -1, -1};
    const int ix = std::clamp(static_cast<int>(x), 0, w - 1), iy = std::clamp(static_cast<int>(y), 0, h - 1);
    const unsigned char* p = &data[(static_cast<size_t>(iy) * w + ix) * 3];
    const Px out{p[0], p[1], p[2]};
    stbi_image_free(data);
    return out;
}

std::string describe(const Px& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

} // namespace

TEST(TugOfWarScreens, MidPullThePowerBarShowsItsPercentAndTheLosersFall) {
    if (!eng::OffscreenPresenter::displayAvailable()) GTEST_SKIP() << "no surfaceless EGL display here";
    const std::string dir = std::string(QUORREL_BINARY_DIR) + "/test-data/tug-shots";
    std::filesystem::create_directories(dir);
    DriverProcess game({"--offscreen", "--data-dir", freshDataDir("tug-screens"), "--seed", "7"});
    ASSERT_TRUE(game.until({{"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 8));
    ASSERT_EQ(game.request({{"cmd", "select"}, {"mode", "TugOfWar"}})["ok"], true);
    ASSERT_TRUE(game.until({{"gameState", "Ready"}, {"noScreen", "LoadingPopup"}}, 5));
    ASSERT_EQ(game.click("GamePlayMenu/buttonTapToPlay"), "");
    game.request({{"cmd", "advance"}, {"seconds", 1}});
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(game.click("*/UsePowerButton"), "");
    const double percent = game.mode()["powerPercent"].get<double>();
    ASSERT_GT(percent, 50);
    ASSERT_LT(percent, 65);

    const std::string pull = dir + "/tug_pull.png";
    const Json shot = game.request({{"cmd", "screenshot"}, {"path", pull}});
    ASSERT_EQ(shot["ok"], true) << shot.dump();
    const Json fill = game.request({{"cmd", "find"}, {"path", "*/PowerFillImage"}});
    ASSERT_TRUE(fill.contains("screenPosition")) << fill.dump();
    // The fill runs from the bar's left end to percent of its width; the track beyond it.
    const double scale = shot["width"].get<double>() / 1080, half = 736.0 / 2 * scale;
    const double cx = fill["screenPosition"][0].get<double>(), cy = fill["screenPosition"][1].get<double>();
    const Px filled = pixel(pull, cx - half + 2 * half * percent / 100 * 0.3, cy + 20 * scale);
    const Px empty =
        pixel(pull, cx - half + 2 * half * (percent / 100 + (1 - percent / 100) * 0.7), cy + 20 * scale);
    EXPECT_TRUE(filled.r > 200 && filled.g > 150 && filled.b < 90) << "yellow fill: " << describe(filled);
    EXPECT_TRUE(empty.r < 90 && empty.b > empty.r) << "dark track: " << describe(empty);

    // Left to itself the player's team goes over; a picture of it going down.
    bool fell = false;
    for (int i = 0; i < 60 * 60 / 10 && !fell; ++i) {
        game.step(10);
        fell = game.mode()["isEnd"] == true;
    }
    ASSERT_TRUE(fell);
    game.request({{"cmd", "advance"}, {"seconds", 1.6}});
    EXPECT_FALSE(game.mode()["fallen"]["left"].empty());
    EXPECT_EQ(game.request({{"cmd", "screenshot"}, {"path", dir + "/tug_fall.png"}})["ok"], true);
    EXPECT_EQ(game.finish(), 0);
}
