// Offscreen pictures of red light, green light at a phone's size: the start under the
// green light, a run during a green light, a watch under the red overlay, and the field
// right after a shot. Written to <build>/screenshots/redlight/ for a look; the checks make
// sure the doll, the runners and the overlays are on screen in their colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/image.h"
#include "engine/render/components.h"
#include "engine/render/presenter.h"
#include "engine/render/renderer.h"
#include "red_light_run.h"

using namespace redlight_test;

namespace {

struct Rgb {
    int r, g, b;
};

class RedLightShots : public ::testing::Test {
  protected:
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/redlight";
    std::unique_ptr<RedLightRun> r;

    void SetUp() override {
        if (!eng::OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be made here; the pictures are not taken";
        std::filesystem::create_directories(dir);
        testing_support::ShellRunDef def = RedLightDef(5);
        def.offscreen = true;
        r = std::make_unique<RedLightRun>("redlight-shots", def);
    }

    eng::Image shoot(const std::string& name) {
        const std::string path = dir + "/" + name + ".png";
        eng::Json a = r->run.request({{"cmd", "screenshot"}, {"path", path}});
        EXPECT_EQ(a["ok"], true) << a.dump();
        // The frame the request just drew.
        return r->run.host().presentation().presenter()->renderer()->readPixels();
    }
    static Rgb at(const eng::Image& img, float x, float y) {
        const int px = std::clamp(int(x), 0, img.width - 1), py = std::clamp(int(y), 0, img.height - 1);
        const uint8_t* p = img.pixel(px, py);
        return {p[0], p[1], p[2]};
    }
    // Where a world point lands on the picture.
    eng::Vec3 onScreen(const eng::Vec3& world) const {
        return eng::Camera::main()->worldToScreenPoint(world);
    }
    void expectDollInView(const eng::Image& img) {
        const eng::Vec3 dress = onScreen(r->doll()->object()->position() + eng::Vec3(0, 8.5f, 0));
        ASSERT_GT(dress.z, 0);
        const Rgb c = at(img, dress.x, dress.y);
        EXPECT_GT(c.r, 170) << "the doll's orange dress at " << dress.x << "," << dress.y;
        EXPECT_LT(c.b, 120);
    }
    static void expectEdge(const eng::Image& img, bool red) {
        const Rgb c = at(img, 6, float(img.height) * 0.5f);
        if (red)
            EXPECT_GT(c.r, c.g + 60) << "red frame";
        else
            EXPECT_GT(c.g, c.r + 40) << "green frame";
    }
};

TEST_F(RedLightShots, StartGreenRunRedWatchAndAShot) {
    ASSERT_TRUE(r->untilReady());
    eng::Image start = shoot("1_start");
    expectDollInView(start);
    expectEdge(start, false);
    const eng::Vec3 me = onScreen(r->player()->body()->position() + eng::Vec3(0, 1.2f, 0));
    EXPECT_GT(me.x, 0);
    EXPECT_LT(me.x, float(start.width));
    EXPECT_LT(me.y, float(start.height)) << "the player is on screen";

    ASSERT_TRUE(r->play());
    ASSERT_TRUE(r->run.until([&] { return r->game()->gameState == GameState::Tutorial; }, 4));
    r->dismissTutorial();
    r->frames(40);
    ASSERT_EQ(r->dollState(), DollState::Idle);
    eng::Image green = shoot("2_green_run");
    expectDollInView(green);

    ASSERT_TRUE(r->run.until([&] { return r->dollState() == DollState::Attacking; }, 8));
    r->frames(8);
    eng::Image red = shoot("3_red_watch");
    expectEdge(red, true);
    expectDollInView(red);

    // Reckless: the player ran on and is shot in this watch.
    ASSERT_TRUE(r->run.until([&] { return !r->player()->alive(); }, 4));
    r->frames(20);
    shoot("4_after_shot");
}

} // namespace
