// Offscreen pictures of the night at a phone's size: a dark phase (the yard black but for
// the pool of light around the player's fighter) and the light phase after it (the whole
// yard lit). Written to <build>/screenshots/nightkilling/ for a look; the checks make sure
// the dark one reads as night with the player in its pool, and that the light comes back.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/image.h"
#include "engine/render/components.h"
#include "engine/render/presenter.h"
#include "engine/render/renderer.h"
#include "night_run.h"

using namespace nightkilling_test;

namespace {

class NightShots : public ::testing::Test {
  protected:
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/nightkilling";
    std::unique_ptr<NightRun> r;

    void SetUp() override {
        if (!eng::OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be made here; the pictures are not taken";
        std::filesystem::create_directories(dir);
        testing_support::ShellRunDef def = testing_support::ModeRunDef(NightKilling::kSceneName, 7);
        def.offscreen = true;
        r = std::make_unique<NightRun>("night-shots", def);
    }

    eng::Image shoot(const std::string& name) {
        eng::Json a = r->run.request({{"cmd", "screenshot"}, {"path", dir + "/" + name + ".png"}});
        EXPECT_EQ(a["ok"], true) << a.dump();
        return r->run.host().presentation().presenter()->renderer()->readPixels();
    }
    // Mean brightness (0..255) of a 9 by 9 patch of the picture where a point of the world
    // lands; -1 when it is off the picture.
    static double brightness(const eng::Image& img, const eng::Vec3& world) {
        const eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(world);
        const int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
        if (p.z <= 0 || cx < 4 || cy < 4 || cx >= img.width - 4 || cy >= img.height - 4) return -1;
        double sum = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                const uint8_t* px = img.pixel(x, y);
                sum += 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
            }
        return sum / 81;
    }
    eng::Vec3 feet() const {
        const eng::Vec3 b = r->player()->Body()->position();
        return {b.x, 0, b.z};
    }
};

} // namespace

TEST_F(NightShots, TheDarkReadsAsNightWithThePlayerInItsPoolAndTheLightComesBack) {
    ASSERT_TRUE(r->play());
    r->seconds(4.5); // the opening message has faded
    ASSERT_FALSE(r->game()->toggleLight()) << "the night begins dark";
    const eng::Image dark = shoot("1_dark");
    // A spot of the yard's floor well outside the pool (its reach is about 5 m).
    const eng::Vec3 away = feet() + eng::Vec3(0, 0, 7);
    const double poolDark = brightness(dark, feet() + eng::Vec3(0.8f, 0, 0.8f)),
                 awayDark = brightness(dark, away);
    ASSERT_GE(poolDark, 0);
    ASSERT_GE(awayDark, 0);
    EXPECT_LT(awayDark, 40) << "outside the pool the yard is near black";
    EXPECT_GT(poolDark, awayDark + 40) << "the pool of light around the player";

    ASSERT_TRUE(r->run.until([&] { return r->game()->toggleLight(); }, 12));
    r->seconds(1); // the darkness has lifted
    const eng::Image light = shoot("2_light");
    const double awayLight = brightness(light, away);
    ASSERT_GE(awayLight, 0);
    EXPECT_GT(awayLight, awayDark + 25) << "the same floor lit in the light phase";
}
