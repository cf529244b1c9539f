// Offscreen pictures of the revolver in a whole run at a phone's size: the table at the
// start, the chamber panel, the reload, the opponent's pull and the result. Written to
// <build>/screenshots/roulette/ for a look; the checks find the panel's timer ring and the
// shoot button where they belong.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/image.h"
#include "engine/render/presenter.h"
#include "engine/render/renderer.h"
#include "modes/roulette/game_controller.h"
#include "modes/roulette/roulette_mode.h"
#include "modes/support/mode_run.h"

namespace {

using eng::Json;

struct Rgb {
    int r, g, b;
};

class RouletteShots : public ::testing::Test {
  protected:
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/roulette";
    std::unique_ptr<testing_support::ModeRun> r;

    void SetUp() override {
        if (!eng::OffscreenPresenter::displayAvailable()) GTEST_SKIP() << "no surfaceless EGL display here";
        std::filesystem::create_directories(dir);
        testing_support::ShellRunDef def = testing_support::ModeRunDef(RussianRoulette::kSceneName, 3);
        def.offscreen = true;
        r = std::make_unique<testing_support::ModeRun>("roulette-shots", def);
    }
    eng::Image shoot(const std::string& name) {
        const Json a = r->run.request({{"cmd", "screenshot"}, {"path", dir + "/" + name + ".png"}});
        EXPECT_EQ(a["ok"], true) << a.dump();
        return r->run.host().presentation().presenter()->renderer()->readPixels();
    }
    static Rgb at(const eng::Image& img, double x, double y) {
        const int px = std::clamp(int(x), 0, img.width - 1), py = std::clamp(int(y), 0, img.height - 1);
        const uint8_t* p = img.pixel(px, py);
        return {p[0], p[1], p[2]};
    }
    Json find(const std::string& path) { return r->run.request({{"cmd", "find"}, {"path", path}}); }
    template <typename P> bool until(P&& p) { return r->untilMode(p, 60 * 40); }
};

TEST_F(RouletteShots, TheTableTheChambersAPullAndTheResult) {
    ASSERT_TRUE(r->untilReady());
    shoot("roulette_table");
    ASSERT_TRUE(r->play());
    r->frames(30); // the panel has faded in; the timer has begun to run down
    const eng::Image panel = shoot("roulette_chambers");
    const Json ring = find("*/countDown");
    ASSERT_TRUE(ring.contains("screenPosition")) << ring.dump();
    const double cx = ring["screenPosition"][0], cy = ring["screenPosition"][1];
    const double radius = 0.5 * 800 * panel.width / 1080.0;
    // Just left of the top the ring is still full; the face inside it is steel grey.
    const Rgb yellow = at(panel, cx - 12, cy - radius + 12), face = at(panel, cx, cy - radius * 0.6);
    EXPECT_TRUE(yellow.r > 200 && yellow.g > 150 && yellow.b < 100)
        << yellow.r << "," << yellow.g << "," << yellow.b;
    EXPECT_LT(std::abs(face.r - face.b), 40);

    ASSERT_EQ(r->run.click("*/imgSlot2"), "");
    r->frames(40);
    shoot("roulette_loading");

    // The opponent goes first or second; its pull is pictured with the gun at its head.
    RussianRoulette::GameController::I()->rules.bulletSlot = 5;
    for (int i = 0; i < 60 * 30; ++i) {
        const Json m = r->mode();
        if (m["whoseTurn"] == "opponent") break;
        if (m["shootButton"] == true) r->run.click("*/buttonShoot");
        r->frames(1);
    }
    shoot("roulette_turn_banner");
    r->frames(60); // the banner's wait, then the gun raised
    shoot("roulette_pull");

    // Fire on the next pull, and picture the fallen one before the result's popup.
    RussianRoulette::GameController::I()->rules.bulletSlot = 0;
    ASSERT_TRUE(until([](const Json& m) {
        return m["contestants"]["player"]["alive"] == false ||
               m["contestants"]["opponent"]["alive"] == false || m["shootButton"] == true;
    }));
    if (r->mode()["shootButton"] == true) {
        const Json button = find("*/buttonShoot");
        const eng::Image withButton = shoot("roulette_shoot_button");
        const Rgb red = at(withButton, button["screenPosition"][0].get<double>() - 200,
                           button["screenPosition"][1].get<double>());
        EXPECT_GT(red.r, red.g + 80) << "the shoot button is red";
        ASSERT_EQ(r->run.click("*/buttonShoot"), "");
    }
    ASSERT_TRUE(until([](const Json& m) {
        return m["contestants"]["player"]["alive"] == false || m["contestants"]["opponent"]["alive"] == false;
    }));
    r->frames(30);
    shoot("roulette_shot");
    r->run.request({{"cmd", "advance"}, {"seconds", 2}});
    shoot("roulette_result");
}

} // namespace
