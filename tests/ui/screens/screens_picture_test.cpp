// Offscreen pictures of the screens a player meets, from a real run with fixture modes:
// the home menu with locked and unlocked modes, the HUD before play and with the clock
// running, the win popup in its coin and badge layouts, the lose popup with the revive
// ring, and the other popups. The PNGs go to <build>/screens/ for a person to look at;
// a few pixels are checked so a broken layout fails.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/presenter.h"
#include "engine/ui/ui_system.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "ui/screens/complete_popup.h"
#include "ui/screens/fail_popup.h"
#include "ui/screens/game_play_menu.h"
#include "ui/screens/home_menu.h"

namespace {

namespace fs = std::filesystem;
using Orvane::UI::CanvasManager;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;

struct Rgb {
    int r, g, b;
};

class Pictures {
  public:
    explicit Pictures(ShellRun& run) : run_(run), dir_(fs::path(QUORREL_BINARY_DIR) / "screens") {
        fs::create_directories(dir_);
    }

    // Renders the frame into <build>/screens/name.png and keeps its pixels.
    void shoot(const std::string& name) {
        const eng::Json a =
            run_.request({{"cmd", "screenshot"}, {"path", (dir_ / (name + ".png")).string()}});
        ASSERT_TRUE(a.value("ok", false)) << a.dump();
        image_ = run_.host().presentation().presenter()->renderer()->readPixels();
    }
    Rgb at(eng::Vec2 pixel) const {
        const int x = std::clamp(static_cast<int>(pixel.x), 0, image_.width - 1);
        const int y = std::clamp(static_cast<int>(pixel.y), 0, image_.height - 1);
        const uint8_t* p = image_.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // The centre of a UI path in pixels (origin top left).
    eng::Vec2 center(const std::string& path) {
        const eng::Json a = run_.request({{"cmd", "find"}, {"path", path}});
        EXPECT_TRUE(a.value("exists", false)) << path;
        if (!a.contains("screenPosition")) return {-1, -1};
        return {a["screenPosition"][0].get<float>(), a["screenPosition"][1].get<float>()};
    }
    Rgb at(const std::string& path, eng::Vec2 offset = {0, 0}) { return at(center(path) + offset); }

  private:
    ShellRun& run_;
    fs::path dir_;
    eng::Image image_;
};

bool green(Rgb c) {
    return c.g > c.r + 60 && c.g > c.b + 40;
}
bool red(Rgb c) {
    return c.r > c.g + 80 && c.r > c.b + 60;
}
bool gold(Rgb c) {
    return c.r > 200 && c.g > 140 && c.b < 110;
}
bool greyish(Rgb c) {
    return std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 40 && c.r > 150;
}

std::vector<GamePlayConfig> realRows() {
    // The real table with its first three modes made ready (as fixture scenes).
    auto rows = GamePlayConfigs::Load(std::string(QUORREL_BINARY_DIR) + "/assets").Items;
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].isReady = i < 3;
    return rows;
}

void advance(ShellRun& run, double seconds) {
    const double end = run.now() + seconds;
    run.until([&] { return run.now() >= end; }, seconds + 1);
}

} // namespace

TEST(ScreenPictures, TheScreensAPlayerMeetsLookFinished) {
    if (!eng::OffscreenPresenter::displayAvailable()) GTEST_SKIP() << "no surfaceless EGL display here";
    const auto rows = realRows();
    ShellRun run("screens-pictures", {.rows = rows, .prefsInts = {{"no_menu", 0}}, .offscreen = true});
    Pictures pic(run);

    // The loading cover of the first run.
    ASSERT_TRUE(run.until([&] { return run.shown(GlobalInfo::LoadingPopup); }, 5));
    advance(run, 0.3);
    pic.shoot("loading");
    ASSERT_TRUE(run.untilReady());

    // The HUD before play: the tap-to-play pill is green.
    advance(run, 0.2);
    pic.shoot("hud_tap_to_play");
    EXPECT_TRUE(green(pic.at("GamePlayMenu/TapPill/PillFace", {0, 28})));

    // Playing: the clock counts down in large numbers.
    run.play();
    advance(run, 2.5);
    pic.shoot("hud_clock");
    auto* hud = Quorrel::GamePlayMenu::I();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->clockTime->text, "0:27");
    EXPECT_FALSE(run.shown(GlobalInfo::HomeMenu));

    // A win: the popup in the layout the draw gave, then in the other one.
    run.mode()->Win();
    ASSERT_TRUE(run.until([&] { return run.shown(GlobalInfo::CompletePopup); }, 3));
    auto* win = run.screen<Quorrel::UICompleted>(GlobalInfo::CompletePopup);
    ASSERT_NE(win, nullptr);
    const bool firstIsBadge = win->isBadge;
    for (int layout = 0; layout < 2; ++layout) {
        const bool badge = layout == 0 ? firstIsBadge : !firstIsBadge;
        if (layout == 1) {
            CanvasManager::Pop(GlobalInfo::CompletePopup);
            CanvasManager::Push(GlobalInfo::CompletePopup,
                                {int32_t{1}, int32_t{badge ? 1 : 100}, int32_t{badge ? 2 : 3}, badge});
        }
        advance(run, 2.2); // popped in, coins dropped, the decline button back
        pic.shoot(badge ? "win_badges" : "win_coins");
        win = run.screen<Quorrel::UICompleted>(GlobalInfo::CompletePopup);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->isBadge, badge);
        EXPECT_TRUE(
            green(pic.at(badge ? "CompletePopup/buttonClaimMedal/Face" : "CompletePopup/buttonClaim/Face")));
        EXPECT_TRUE(gold(pic.at(badge ? "CompletePopup/BigBadge" : "CompletePopup/rewardTextRow/Icon")));
    }
    CanvasManager::Pop(GlobalInfo::CompletePopup);

    // A loss with a revive on offer: 1.5 s into the 5 s ring, 70% of it is left.
    run.gm().SelectGame(rows[0]);
    run.play();
    run.mode()->Lose();
    ASSERT_TRUE(run.until([&] { return run.shown(GlobalInfo::FailPopup); }, 3));
    advance(run, 1.5);
    pic.shoot("fail_revive");
    auto* fail = run.screen<Quorrel::FailPopup>(GlobalInfo::FailPopup);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->textCountdown->text, "4");
    {
        const eng::Vec2 c = pic.center("FailPopup/fillCountDown");
        const float r = 175.0f * 540 / 1080; // the ring's middle line, pixels
        auto onRing = [&](float degrees) {
            const float a = degrees * 3.14159265f / 180;
            return pic.at(c + eng::Vec2(std::sin(a), -std::cos(a)) * r);
        };
        EXPECT_TRUE(red(onRing(90)));      // still filled
        EXPECT_TRUE(greyish(onRing(315))); // already run out
    }

    // The local test ad a revive asks for; closed early, it grants nothing.
    ASSERT_EQ(run.click("FailPopup/reviveButton"), "");
    advance(run, 1.0);
    pic.shoot("test_ad");
    EXPECT_TRUE(red(pic.at("TestAd/buttonCloseAd", {0, 30})));
    ASSERT_EQ(run.click("TestAd/buttonCloseAd"), "");
    EXPECT_TRUE(run.shown(GlobalInfo::FailPopup));

    // Declining: the lose screen shows before the restart.
    advance(run, 1.0);
    ASSERT_EQ(run.click("FailPopup/noThanksButton"), "");
    advance(run, 1.4);
    pic.shoot("fail_lose");
    EXPECT_TRUE(red(pic.at("FailPopup/loseScreen/Band", {0, -50})));

    // The home menu with 3 badges: the candy (1 badge) unlocks and is announced over it.
    CanvasManager::Pop(GlobalInfo::FailPopup);
    run.gm().userData.setCountWin(3);
    run.gm().userData.setMoney(1250);
    Quorrel::HomeMenu::needUpdate = true;
    CanvasManager::Push(GlobalInfo::HomeMenu);
    ASSERT_TRUE(run.shown(GlobalInfo::UnlockModePopup));
    advance(run, 0.6);
    pic.shoot("mode_unlocked");
    EXPECT_TRUE(green(pic.at("UnlockModePopup/buttonPlay/Face")));
    ASSERT_EQ(run.click("UnlockModePopup/closeButton"), "");

    // Some modes locked, some unlocked, with the player's badges and coins.
    advance(run, 0.3);
    pic.shoot("home");
    EXPECT_TRUE(green(pic.at("HomeMenu/RedLightGreenLight/PlayMark", {38, 0})));
    EXPECT_TRUE(gold(pic.at("HomeMenu/NightKilling/LockBadge/Lock")));

    // The popups a player meets from the home menu.
    ASSERT_EQ(run.click("HomeMenu/NightKilling"), "");
    advance(run, 0.6);
    pic.shoot("mode_locked");
    EXPECT_TRUE(green(pic.at("ModeLockedPopup/buttonPlay/Face")));
    CanvasManager::Pop(GlobalInfo::ModeLockedPopup);
    CanvasManager::Push(GlobalInfo::NewOutfitPopup, {int32_t{1}, std::function<void()>()});
    advance(run, 2.2);
    pic.shoot("new_outfit");
    CanvasManager::Pop(GlobalInfo::NewOutfitPopup);
    CanvasManager::Push(GlobalInfo::SettingPopup);
    advance(run, 0.6);
    pic.shoot("settings_placeholder");
}
