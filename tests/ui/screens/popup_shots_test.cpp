// Offscreen pictures of the shop on both tabs, settings, pause, the remove-ads offer and
// the rate popup, written to <build>/screenshots/ui/ for a look. The checks make sure
// what matters is on screen: the figures on the shop's stage, the panels' colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/core/image.h"
#include "engine/render/components.h"
#include "engine/render/presenter.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "ui/screens/skin_popup.h"

using Orvane::UI::CanvasManager;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixel(const eng::Image& img, eng::Vec2 at) {
    const int x = std::clamp(int(at.x), 0, img.width - 1), y = std::clamp(int(at.y), 0, img.height - 1);
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2]};
}

class PopupShots : public ::testing::Test {
  protected:
    std::unique_ptr<ShellRun> run;
    std::string dir = std::string(QUORREL_BINARY_DIR) + "/screenshots/ui";

    void SetUp() override {
        if (!eng::OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display here; no pictures";
        std::filesystem::create_directories(dir);
        run = std::make_unique<ShellRun>(
            "shots", testing_support::ShellRunDef{.prefsInts = {{"no_menu", 0}}, .offscreen = true});
        ASSERT_TRUE(run->untilReady());
        run->gm().userData.setMoney(1250);
    }

    // Lets the pop-in and the animations settle, then takes the picture.
    eng::Image shoot(const std::string& name) {
        run->frames(45);
        const eng::Json a = run->request({{"cmd", "screenshot"}, {"path", dir + "/" + name}});
        EXPECT_EQ(a.value("ok", false), true) << a.dump();
        return run->host().presentation().presenter()->renderer()->readPixels();
    }

    eng::Vec2 centreOf(const std::string& path) {
        const eng::Json f = run->request({{"cmd", "find"}, {"path", path}});
        const auto& p = f["screenPosition"];
        return p.is_array() ? eng::Vec2(p[0].get<float>(), p[1].get<float>()) : eng::Vec2(-1, -1);
    }
};

} // namespace

TEST_F(PopupShots, TheShopOnBothTabs) {
    CanvasManager::Push(GlobalInfo::SkinPopup);
    auto* shop = run->screen<Quorrel::SkinPopup>(GlobalInfo::SkinPopup);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(run->click("SkinPopup/skinItem1"), ""); // a coin skin: the price shows
    eng::Image skins = shoot("shop_skins.png");
    // The main figure stands on the stage, in front of the sky backdrop.
    const eng::Camera* cam = shop->stageCamera();
    ASSERT_NE(cam, nullptr);
    const eng::Vec3 chest =
        cam->worldToScreenPoint(shop->characterAnimator1->object()->findDeep("Chest")->position());
    const Rgb c = pixel(skins, {chest.x, chest.y});
    EXPECT_FALSE(c.b > c.r + 40 && c.b > 200)
        << "sky where the figure should be: " << c.r << "," << c.g << "," << c.b;
    EXPECT_GT(chest.y, 250);
    EXPECT_LT(chest.y, 800);

    ASSERT_EQ(run->click("SkinPopup/buttonOutfit"), "");
    ASSERT_EQ(run->click("SkinPopup/outfitItem0"), "");
    eng::Image outfits = shoot("shop_outfits.png");
    for (const auto* a : {shop->characterAnimator2.get(), shop->characterAnimator3.get()}) {
        const eng::Vec3 p = cam->worldToScreenPoint(a->object()->findDeep("Chest")->position());
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, outfits.width);
    }
}

TEST_F(PopupShots, SettingsPauseOfferAndRate) {
    for (const char* id : {GlobalInfo::SettingPopup, GlobalInfo::RemoveAdsPopup, GlobalInfo::RatePopup}) {
        CanvasManager::Push(id);
        const eng::Image img = shoot(std::string(id) + ".png");
        // The cream panel fills most of the screen's middle (texts sit on it; the banner
        // strip may move it up a little).
        int cream = 0, samples = 0;
        for (float fx = 0.15f; fx <= 0.85f; fx += 0.07f)
            for (float fy = 0.35f; fy <= 0.65f; fy += 0.06f, ++samples) {
                const Rgb c = pixel(img, {img.width * fx, img.height * fy});
                cream += c.r + c.g + c.b > 500;
            }
        EXPECT_GT(cream, samples / 2) << id;
        CanvasManager::Pop(id);
    }
    ASSERT_EQ(run->click("GamePlayMenu/buttonPause"), "");
    shoot("PausePopup.png");
    EXPECT_TRUE(run->shown(GlobalInfo::PausePopup));
}
