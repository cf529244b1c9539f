// Offscreen screenshots of the slap scene through the driver: the three shots, and the
// meter with its needle drawn where the state says it points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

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

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    explicit Png(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (!data) return;
        rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
        stbi_image_free(data);
    }
    struct Px {
        int r, g, b;
    };
    Px at(double x, double y) const {
        const int ix = std::clamp(static_cast<int>(x), 0, width - 1),
                  iy = std::clamp(static_cast<int>(y), 0, height - 1);
        const unsigned char* p = &rgb[(static_cast<size_t>(iy) * width + ix) * 3];
        return {p[0], p[1], p[2]};
    }
};

std::string describe(const Png::Px& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

Json shoot(DriverProcess& game, const std::string& dir, const std::string& name) {
    return game.request({{"cmd", "screenshot"}, {"path", dir + "/" + name}});
}

bool ok(const Json& a) {
    return a.value("ok", false);
}

} // namespace

TEST(SlapPaperScreens, ShotsAndTheMeterWithItsNeedleWhereTheStateSays) {
    if (!eng::OffscreenPresenter::displayAvailable()) GTEST_SKIP() << "no surfaceless EGL display here";
    const std::string dir = std::string(QUORREL_BINARY_DIR) + "/test-data/slap-shots";
    std::filesystem::create_directories(dir);
    DriverProcess game(
        {"--offscreen", "--data-dir", freshDataDir("slap-screens"), "--seed", "5", "--network", "online"});
    ASSERT_TRUE(game.until({{"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 8));
    ASSERT_TRUE(ok(game.request({{"cmd", "select"}, {"mode", "Game12"}})));
    ASSERT_TRUE(game.until({{"gameState", "Ready"}, {"noScreen", "LoadingPopup"}}, 5));
    EXPECT_TRUE(ok(shoot(game, dir, "slap_shot1.png")));

    ASSERT_EQ(game.click("GamePlayMenu/buttonTapToPlay"), "");
    game.request({{"cmd", "advance"}, {"seconds", 0.6}});
    EXPECT_TRUE(ok(shoot(game, dir, "slap_hit.png")));

    ASSERT_EQ(game.click("*/buttonGroupTapToHit"), "");
    // 40 frames down from +84: the needle leans right of upright.
    game.request({{"cmd", "step"}, {"frames", 40}});
    const double angle = game.mode()["meter"]["angle"].get<double>();
    ASSERT_LT(angle, -10);
    ASSERT_GT(angle, -60);
    const Json hub = game.request({{"cmd", "find"}, {"path", "*/Hub"}});
    ASSERT_TRUE(hub.contains("screenPosition")) << hub.dump();
    const Json shot = shoot(game, dir, "slap_meter.png");
    ASSERT_TRUE(ok(shot)) << shot.dump();

    const Png png(dir + "/slap_meter.png");
    ASSERT_EQ(png.width, shot["width"].get<int>());
    const double scale = png.width / 1080.0; // canvas units to pixels
    const double hx = hub["screenPosition"][0].get<double>(), hy = hub["screenPosition"][1].get<double>();
    // A point on the dial at degrees (counter-clockwise from upright) and radius (canvas units).
    auto dial = [&](double degrees, double radius) {
        const double a = degrees * std::numbers::pi / 180;
        return png.at(hx - std::sin(a) * radius * scale, hy - std::cos(a) * radius * scale);
    };
    const Png::Px needle = dial(angle, 230), mirror = dial(-angle, 230);
    EXPECT_GT(std::min({needle.r, needle.g, needle.b}), 220) << "the needle is white: " << describe(needle);
    EXPECT_LT(std::min({mirror.r, mirror.g, mirror.b}), 150)
        << "no needle on the other side: " << describe(mirror);
    // The bands, on the side the needle is not: green upright, yellow beyond it, red outside.
    const Png::Px green = dial(5, 240), yellow = dial(40, 290), red = dial(75, 290);
    EXPECT_TRUE(green.g > green.r + 60 && green.g > green.b + 60) << describe(green);
    EXPECT_TRUE(yellow.r > 200 && yellow.g > 160 && yellow.b < 110) << describe(yellow);
    EXPECT_TRUE(red.r > 180 && red.g < 110 && red.b < 110) << describe(red);

    ASSERT_EQ(game.click("*/buttonGroupMeter"), "");
    // The swing, the throw and the impact, under the win popup.
    game.request({{"cmd", "advance"}, {"seconds", 0.2}});
    EXPECT_TRUE(ok(shoot(game, dir, "slap_swing.png")));
    game.request({{"cmd", "advance"}, {"seconds", 0.2}});
    EXPECT_TRUE(ok(shoot(game, dir, "slap_shot3.png")));
    EXPECT_EQ(game.finish(), 0);
}
