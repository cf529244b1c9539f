#include <gtest/gtest.h>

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
