// Offscreen pictures of the crocodile in a whole run at a phone's size: the overview at
// the start, the player's close-up choosing a tooth, and the bite. Written to
// <build>/screenshots/crocodile/ for a look; the checks find the teeth white where the
// state says they are, and the shut jaw over them after the bite.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/image.h"
#include "engine/render/presenter.h"
#include "engine/render/renderer.h"
#include "modes/crocodile/crocodile_mode.h"
#include "modes/support/mode_run.h"

namespace {

using eng::Json;

struct Rgb {
    int r, g, b;
};

class CrocodileShots : public ::testing::Test {
  protected:
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/crocodile";
    std::unique_ptr<testing_support::ModeRun> r;

    void SetUp() override {
        if (!eng::OffscreenPresenter::displayAvailable()) GTEST_SKIP() << "no surfaceless EGL display here";
        std::filesystem::create_directories(dir);
        // Seed 2 seats the player first.
        testing_support::ShellRunDef def = testing_support::ModeRunDef(CrocodileDentist::kSceneName, 2);
        def.offscreen = true;
        r = std::make_unique<testing_support::ModeRun>("crocodile-shots", def);
    }
    eng::Image shoot(const std::string& name) {
        const Json a = r->run.request({{"cmd", "screenshot"}, {"path", dir + "/" + name + ".png"}});
        EXPECT_EQ(a["ok"], true) << a.dump();
        return r->run.host().presentation().presenter()->renderer()->readPixels();
    }
    static Rgb at(const eng::Image& img, const Json& screen) {
        const int x = std::clamp(int(screen[0].get<float>() * img.width), 0, img.width - 1);
        const int y = std::clamp(int(screen[1].get<float>() * img.height), 0, img.height - 1);
        const uint8_t* p = img.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    template <typename P> bool until(P&& p) { return r->untilMode(p, 60 * 30); }
};

TEST_F(CrocodileShots, TheOverviewTheCloseUpOverTheTeethAndTheBite) {
    ASSERT_TRUE(r->untilReady());
    ASSERT_EQ(r->mode()["seat"], 0) << "the pictures want the player to choose first";
    shoot("croc_overview");
    ASSERT_TRUE(r->play());
    ASSERT_TRUE(
        until([](const Json& m) { return m["camera"] == "closeUp" && m["waitForUserInput"] == true; }));
    r->frames(20); // the banner has popped in
    const eng::Image close = shoot("croc_choose");
    int white = 0;
    Json bad;
    for (const Json& t : Json(r->mode()["teeth"])) {
        ASSERT_EQ(t["onScreen"], true) << "tooth " << t["index"];
        const Rgb c = at(close, t["screen"]);
        white += c.r > 190 && c.g > 190 && c.b > 170 ? 1 : 0;
        if (t["safe"] == false && bad.is_null()) bad = t;
    }
    EXPECT_GE(white, 11) << "the teeth show white where the state puts them";

    r->touch("down", {bad["screen"][0].get<float>(), bad["screen"][1].get<float>()});
    r->frames(2);
    r->touch("up", {bad["screen"][0].get<float>(), bad["screen"][1].get<float>()});
    ASSERT_TRUE(until([](const Json& m) { return m["jaw"] == "shut"; }));
    r->frames(12);
    const eng::Image bite = shoot("croc_bite");
    // Over the teeth the upper jaw now closes green.
    const Json front = r->mode()["teeth"][5]["screen"];
    const Rgb c = at(bite, front);
    EXPECT_GT(c.g, c.r + 30) << "green over the front teeth: " << c.r << "," << c.g << "," << c.b;
}

} // namespace
