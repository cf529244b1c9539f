#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "ui/screens/complete_popup.h"
#include "ui/screens/game_play_menu.h"
#include "ui/screens/home_menu.h"
#include "ui/screens/mode_locked_popup.h"

using Orvane::UI::CanvasManager;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;

TEST(GamePlayMenu, TheClockCutsToWholeSeconds) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{29.9f, "0:29"}, {75, "1:15"},      {0, "0:00"},
                 {-3, "0:00"},    {600.5f, "10:00"}, {59.999f, "0:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(Quorrel::GamePlayMenu::FormatClock(c.seconds), c.shown) << c.seconds;
}

TEST(UICompleted, TheClaimTextNamesTheMultiplierFromTwo) {
    EXPECT_EQ(Quorrel::UICompleted::ClaimText(1), "Claim");
    EXPECT_EQ(Quorrel::UICompleted::ClaimText(3), "Claim x3");
}

TEST(HomeMenu, ALockedModeShowsItsBadgesAndOffersTheCurrentModeInstead) {
    // Candy needs 2 badges here; with 1 the bar is half full.
    ShellRun run("screens-home", {.prefsInts = {{"no_menu", 0}}});
    ASSERT_TRUE(run.untilReady());
    run.gm().userData.setCountWin(1);
    CanvasManager::Push(GlobalInfo::HomeMenu);
    auto* home = run.screen<Quorrel::HomeMenu>(GlobalInfo::HomeMenu);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->_items.size(), 4u);
    Quorrel::UIGameButton* candy = home->_items[2].get();
    EXPECT_EQ(candy->object()->name(), "SugarHoneyCombs");
    EXPECT_TRUE(candy->lockGroup->activeSelf());
    EXPECT_EQ(candy->textBadgeRequire->text, "Collect 2 Badges to  unlock");
    EXPECT_EQ(candy->textProgress->text, "1/2");
    EXPECT_FLOAT_EQ(candy->badgeProgress->fillAmount(), 0.5f);
    ASSERT_EQ(run.click("HomeMenu/SugarHoneyCombs"), "");
    auto* locked = run.screen<Quorrel::ModeLockedPopup>(GlobalInfo::ModeLockedPopup);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->content->text, "Collect <color=yellow>1</color> more <color=yellow>Badge</color>\nto "
                                     "unlock this <color=yellow>game!</color>");
    // Play starts the mode offered instead (the one being played), not the locked one.
    ASSERT_EQ(run.click("ModeLockedPopup/buttonPlay"), "");
    EXPECT_EQ(Quorrel::GameManager::currentMode, ModeName::RedLightGreenLight);
    ASSERT_TRUE(run.untilReady());
    EXPECT_EQ(run.engine().scenes().active()->name(), "FixtureRed");
}

TEST(HomeMenu, ReachingTheThresholdUnlocksTheModeAndAnnouncesItOnTheNextOpening) {
    ShellRun run("screens-unlock", {.prefsInts = {{"no_menu", 0}}});
    ASSERT_TRUE(run.untilReady());
    run.gm().userData.setCountWin(2);
    Quorrel::HomeMenu::needUpdate = true;
    CanvasManager::Push(GlobalInfo::HomeMenu);
    EXPECT_TRUE(run.gm().userData.GetMode(ModeName::SugarHoneyCombs)->isUnlocked);
    EXPECT_TRUE(run.shown(GlobalInfo::UnlockModePopup));
    EXPECT_FALSE(Quorrel::HomeMenu::needUpdate);
    // Play on the announcement starts the unlocked mode.
    ASSERT_EQ(run.click("UnlockModePopup/buttonPlay"), "");
    ASSERT_TRUE(run.untilReady());
    EXPECT_EQ(run.engine().scenes().active()->name(), "FixtureCandy");
    EXPECT_EQ(Quorrel::GameManager::currentMode, ModeName::SugarHoneyCombs);
}

TEST(SelfOpeningPopups, NoButtonOfThemSitsUnderTapToPlayWithOrWithoutABanner) {
    // The offer and the offline notice open by themselves while the HUD may be up: a tap
    // meant for "TAP TO PLAY" must not land on any of their buttons.
    ShellRun run("screens-clear-of-play");
    ASSERT_TRUE(run.untilReady());
    auto* ui = eng::UISystem::forEngine(run.engine());
    ASSERT_NE(ui, nullptr);
    const auto overlap = [](const eng::Vec4& a, const eng::Vec4& b) {
        return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    };
    for (const float banner : {0.0f, 1.0f / 6.4f}) {
        if (banner > 0)
            CanvasManager::SetAdsBannerSizeByRatio(banner, false);
        else
            CanvasManager::SetAdsBannerSize(0, false);
        run.frames(2);
        eng::SceneObject* pill = run.engine().scenes().find("MainMenu")->findDeep("TapPill");
        ASSERT_TRUE(pill && pill->activeInHierarchy());
        eng::Vec4 play = ui->describe(*pill).screenRect;
        // The pill breathes: its largest size, and a finger's width around it.
        const float grow = 0.06f * 0.5f, finger = 0.02f * run.engine().input().screenWidth();
        play += eng::Vec4(-play.z * grow - finger, -play.w * grow - finger, play.z * 2 * grow + 2 * finger,
                          play.w * 2 * grow + 2 * finger);
        for (const char* id : {GlobalInfo::RemoveAdsPopup, GlobalInfo::NoInternetPopup}) {
            Orvane::UI::BaseUIMenu* popup = CanvasManager::Push(id);
            ASSERT_NE(popup, nullptr) << id;
            run.frames(40); // popped in
            std::vector<eng::Selectable*> buttons;
            popup->object()->getAllInChildren(buttons, false);
            EXPECT_FALSE(buttons.empty()) << id;
            for (eng::Selectable* b : buttons)
                EXPECT_FALSE(overlap(ui->describe(*b->object()).screenRect, play))
                    << id << "/" << b->object()->name() << " with banner " << banner;
            popup->Pop();
            run.frames(2);
        }
    }
}

TEST(BannerStrip, TheStripIsPaintedWhileReservedAndAResultLeavesTheBannerUp) {
    ShellRun run("screens-banner");
    ASSERT_TRUE(run.untilReady());
    ASSERT_TRUE(run.until([&] { return run.request({{"cmd", "state"}})["ads"]["banner"] == true; }, 10));
    eng::RectTransform* strip = CanvasManager::AdsRectTrans();
    ASSERT_NE(strip, nullptr);
    run.frames(1);
    // A banner's height at the bottom, in the banner's background colour: whatever is
    // behind (the scene) never shows through it, even while no banner draws there.
    EXPECT_NEAR(strip->rect().height, std::ceil(CanvasManager::UIRectTrans()->rect().width / 6.4f), 1.0f);
    EXPECT_NEAR(strip->rect().y, 0, 0.5f);
    EXPECT_EQ(strip->object()->get<eng::UIImage>()->color, CanvasManager::kBannerBackground);
    // The local banner is the platform's view: the game's hiding of its in-game canvases
    // at a result leaves it alone, as a phone's banner would be.
    run.play();
    run.mode()->Win();
    ASSERT_TRUE(run.shown(GlobalInfo::CompletePopup));
    run.frames(2);
    eng::SceneObject* banner = nullptr;
    for (const auto& scene : run.engine().scenes().loaded())
        if (!banner) banner = scene->findDeep("buttonBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(eng::UISystem::forEngine(run.engine())->describe(*banner).onCanvas);
    CanvasManager::SetAdsBannerSize(0, false);
    run.frames(1);
    EXPECT_NEAR(strip->rect().height, 0, 0.01f);
}
