// The developer menu's buttons, the debug console it opens, and the inert test manager.
#include <gtest/gtest.h>

#include "data/remote/game_remote_config.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "ui/debug_console/debug_console.h"
#include "ui/screens/cheat_menu.h"
#include "ui/screens/skin_popup.h"

using Orvane::UI::CanvasManager;
using Orvane::UI::eUILayer;
using Quorrel::CheatMenu;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;

namespace {

// Common start for the tests below: waits until the game is ready, pushes the menu and opens its
// panel. click returns an empty string on success, so comparing with "" prints the reason when it
// fails. The checks are EXPECT because the function returns a pointer, which callers may have to
// check for null.
CheatMenu* openCheats(ShellRun& run) {
    EXPECT_TRUE(run.untilReady());
    CanvasManager::Push(GlobalInfo::CheatMenu);
    auto* menu = run.screen<CheatMenu>(GlobalInfo::CheatMenu);
    EXPECT_NE(menu, nullptr);
    EXPECT_EQ(run.click("CheatMenu/buttonShowCheat"), "");
    return menu;
}

// Gives an empty string when the popup layer has nothing on it, so a comparison fails cleanly
// instead of following a null pointer.
std::string topPopup() {
    const auto* top = CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup);
    return top ? top->UIIdentifier : "";
}

} // namespace

TEST(CheatMenu, TheTabOpensAndHidesThePanelAndOpeningTurnsCheatsOn) {
    ShellRun run("cheat-tab");
    ASSERT_TRUE(run.untilReady());
    // The flag is static and outlives a menu, so an earlier test in the same process may have left
    // it on. Clearing it makes the check after the push mean something.
    CheatMenu::isCheat = false;
    CanvasManager::Push(GlobalInfo::CheatMenu);
    auto* menu = run.screen<CheatMenu>(GlobalInfo::CheatMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(CheatMenu::isCheat);
    EXPECT_FALSE(menu->cheatGroup->activeSelf());
    ASSERT_EQ(run.click("CheatMenu/buttonShowCheat"), "");
    EXPECT_TRUE(menu->cheatGroup->activeSelf());
    EXPECT_FALSE(menu->buttonShowCheat->activeSelf());
    ASSERT_EQ(run.click("CheatMenu/buttonHideCheat"), "");
    EXPECT_FALSE(menu->cheatGroup->activeSelf());
    EXPECT_TRUE(menu->buttonShowCheat->activeSelf());
    ASSERT_EQ(run.click("CheatMenu/buttonShowCheat"), "");
    // Unlike buttonHideCheat, which only swaps the panel for the tab button, this one takes the
    // whole screen away.
    ASSERT_EQ(run.click("CheatMenu/buttonRemoveCheat"), "");
    EXPECT_FALSE(run.shown(GlobalInfo::CheatMenu));
    EXPECT_TRUE(CheatMenu::isCheat); // for the rest of the run
}

TEST(CheatMenu, RecordButtonsChangeWhatTheTableSays) {
    ShellRun run("cheat-record");
    openCheats(run);
    UserData& u = run.gm().userData;
    // Read before the clicks, so the checks are on differences and do not depend on what a new
    // player starts with.
    const int money = u.money(), badges = u.countWin();
    ASSERT_EQ(run.click("CheatMenu/AddMoney"), "");
    EXPECT_EQ(u.money(), money + 1000);
    ASSERT_EQ(run.click("CheatMenu/AddMedal"), "");
    EXPECT_EQ(u.countWin(), badges + 1);
    // Despite its name, the button leaves out modes that are not ready: the unlocked state has to
    // equal isReady for each row, so an unready mode that got unlocked would fail too.
    ASSERT_EQ(run.click("CheatMenu/UnlockAllMode"), "");
    for (const GamePlayConfig& row : GlobalInfo::GamePlayConfigs.Items)
        EXPECT_EQ(u.GetMode(row.modeName)->isUnlocked, row.isReady) << ToString(row.modeName);
    ASSERT_EQ(run.click("CheatMenu/buttonUnlockSkin"), "");
    for (const SkinUnlock& s : u.skinUnlocks)
        EXPECT_TRUE(s.isUnlocked) << s.skinId;
    // No shop is open to act on the flag, so it stays set for the next one. The next test shows
    // the other case, where an open shop clears it.
    EXPECT_TRUE(Quorrel::SkinPopup::IsNeedUpdate);
    ASSERT_EQ(run.click("CheatMenu/buttonUnlockOutfit"), "");
    for (const OutfitUnlock& o : u.outfitUnlocks)
        EXPECT_TRUE(o.isUnlocked) << o.outfitId;
    // Saved: the stored record agrees.
    const eng::Json stored = run.request({{"cmd", "state"}})["userData"];
    EXPECT_EQ(stored["_money"], money + 1000);
    for (const auto& s : stored["skinUnlocks"])
        EXPECT_EQ(s["isUnlocked"], true);
}

TEST(CheatMenu, AnOpenShopRefreshesAtOnce) {
    ShellRun run("cheat-shop");
    ASSERT_TRUE(run.untilReady());
    CanvasManager::Push(GlobalInfo::SkinPopup);
    auto* shop = run.screen<Quorrel::SkinPopup>(GlobalInfo::SkinPopup);
    ASSERT_NE(shop, nullptr);
    // The lock has to be on at first, or its absence after the click would prove nothing.
    EXPECT_TRUE(shop->skinItems[0]->objLock->activeSelf());
    CanvasManager::Push(GlobalInfo::CheatMenu);
    ASSERT_EQ(run.click("CheatMenu/buttonShowCheat"), "");
    ASSERT_EQ(run.click("CheatMenu/buttonUnlockSkin"), "");
    // The shop was pushed before the cheat menu and is still the same object. No frames are run
    // between the click and this check.
    EXPECT_FALSE(shop->skinItems[0]->objLock->activeSelf());
    EXPECT_FALSE(Quorrel::SkinPopup::IsNeedUpdate);
}

TEST(CheatMenu, WinTwiceWinsOnceAndLoseWaitsForTheFailPopup) {
    ShellRun run("cheat-outcomes");
    openCheats(run);
    ASSERT_EQ(run.click("CheatMenu/buttonWin"), "");
    EXPECT_EQ(topPopup(), GlobalInfo::CompletePopup);
    // Taken after the first win, so the second click has to leave both the count and the single
    // popup as they are.
    const int wins = run.gm().CurrentModeWins();
    ASSERT_EQ(run.click("CheatMenu/buttonWin"), "");
    EXPECT_EQ(run.gm().CurrentModeWins(), wins);
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 1);

    // Emptying the layer between the steps lets each one expect a stack count of exactly 1.
    CanvasManager::PopAllLayer(eUILayer::Popup);
    ASSERT_EQ(run.click("CheatMenu/buttonLoseRevive"), "");
    EXPECT_EQ(topPopup(), GlobalInfo::FailPopup);
    // The fail popup from the revive button is still up, so this click must not put a second one
    // on top.
    ASSERT_EQ(run.click("CheatMenu/buttonLose"), "");
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 1);

    CanvasManager::PopAllLayer(eUILayer::Popup);
    ASSERT_EQ(run.click("CheatMenu/buttonShowRate"), "");
    EXPECT_EQ(topPopup(), GlobalInfo::RatePopup);
    ASSERT_EQ(run.click("CheatMenu/buttonShowRate"), "");
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 1);

    CanvasManager::PopAllLayer(eUILayer::Popup);
    // Fetched before the click and read again after it, so the unlock has to happen in the
    // player's own record and not just in the popup.
    const OutfitUnlock* gift = run.gm().userData.GetOutfit(1);
    ASSERT_EQ(run.click("CheatMenu/buttonShowNewOutfit"), "");
    EXPECT_EQ(topPopup(), GlobalInfo::NewOutfitPopup);
    EXPECT_TRUE(gift->isUnlocked);

    int cheated = 0;
    // The listener writes to a local variable, so it is removed by its id once the click is done.
    const int id = Quorrel::GameManager::onShowCheat.add([&] { ++cheated; });
    ASSERT_EQ(run.click("CheatMenu/cheatWin"), "");
    Quorrel::GameManager::onShowCheat.remove(id);
    EXPECT_EQ(cheated, 1);
}

TEST(CheatMenu, AWinForcedDuringPlayEndsTheModesAttemptSoItReportsNothingMore) {
    ShellRun run("cheat-forced-in-play");
    openCheats(run);
    // Raises the tap-to-play event directly, which puts the mode into Play. The forced win below
    // then has a running attempt to end.
    Quorrel::GameManager::onClickButtonTapToPlay.invoke();
    ASSERT_EQ(run.mode()->gameState, FixtureMode::GameState::Play);
    ASSERT_EQ(run.click("CheatMenu/buttonWin"), "");
    EXPECT_EQ(topPopup(), GlobalInfo::CompletePopup);
    EXPECT_EQ(run.mode()->gameState, FixtureMode::GameState::End);
    // In the End state a late loss has to be ignored. Otherwise the fail popup would appear over a
    // level already counted as won.
    run.mode()->ReportLoss(false); // the mode's own rules, a moment later
    EXPECT_FALSE(run.shown(GlobalInfo::FailPopup));
}

TEST(CheatMenu, NoMenuFlipsTheSwitchInMemoryOnly) {
    // Presets the stored switch to 0, so the test starts from a known state and the first click
    // turns NoMenu on.
    ShellRun run("cheat-nomenu", {.prefsInts = {{"no_menu", 0}}});
    CheatMenu* menu = openCheats(run);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(GameRemoteConfig::NoMenu);
    const eng::Json before = run.request({{"cmd", "prefs"}})["prefs"];
    ASSERT_EQ(run.click("CheatMenu/buttonNoMenu"), "");
    EXPECT_TRUE(GameRemoteConfig::NoMenu);
    // The label names what the next click will do, not the current state: with NoMenu on it offers
    // to enable the menu.
    EXPECT_EQ(run.request({{"cmd", "find"}, {"path", "CheatMenu/buttonNoMenu"}})["text"], "Enable\nMenu");
    // Compared with the snapshot from before the click: the switch changed in memory but the
    // stored preferences did not.
    EXPECT_EQ(run.request({{"cmd", "prefs"}})["prefs"], before);
    ASSERT_EQ(run.click("CheatMenu/buttonNoMenu"), "");
    EXPECT_FALSE(GameRemoteConfig::NoMenu);
    EXPECT_EQ(run.request({{"cmd", "find"}, {"path", "CheatMenu/buttonNoMenu"}})["text"], "Disable\nMenu");
}

TEST(CheatMenu, TheLogButtonTogglesTheConsoleWhichFiltersTheLog) {
    ShellRun run("cheat-console");
    openCheats(run);
    ASSERT_EQ(run.click("CheatMenu/buttonShowLog"), "");
    eng::SceneObject* console = run.gm().debugConsoleObject.get();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->activeSelf());
    auto* c = console->get<Quorrel::DebugConsole>();
    eng::log::warn("console check: a very particular line");
    // Upper case against a lower-case line, so only a search that ignores case finds it. Frames
    // are run before the counts are read.
    c->filter = "VERY PARTICULAR";
    run.frames(2);
    // Start-up has logged other lines, so more than one is kept while the filter lets exactly one
    // through. Filtering hides lines and does not discard them.
    EXPECT_GT(c->keptCount(), 1u);
    EXPECT_EQ(c->shownCount(), 1u);
    c->filter = "";
    // With the text filter empty, only the level can hide lines. The warning logged above is below
    // Error, so fewer lines are shown than kept.
    c->minLevel = eng::log::Level::Error;
    run.frames(1);
    EXPECT_LT(c->shownCount(), c->keptCount());
    // The second click switches the same object off without destroying it, which is why the
    // pointer is still usable.
    ASSERT_EQ(run.click("CheatMenu/buttonShowLog"), "");
    EXPECT_FALSE(console->activeSelf());
}

TEST(DebugConsole, TheFilterMatchesTextWithoutCaseAndLevelsFromTheLowestShown) {
    using eng::log::Level;
    // A Warn line, so a lowest level of Warn still shows it and Error hides it even though "skin"
    // matches. Text and level both have to pass, an empty filter matches, and quotes in the filter
    // are ordinary characters.
    const eng::log::Line line{1, Level::Warn, "Screen \"SkinPopup\" opened"};
    const struct {
        const char* filter;
        Level min;
        bool shown;
    } cases[] = {{"", Level::Debug, true},      {"skinpopup", Level::Debug, true},
                 {"SKIN", Level::Warn, true},   {"skin", Level::Error, false},
                 {"shop", Level::Debug, false}, {"\"SkinPopup\" opened", Level::Info, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Quorrel::DebugConsole::Matches(line, c.filter, c.min), c.shown) << c.filter;
}

TEST(TestGameManager, RemovesItselfAtOnce) {
    ShellRun run("cheat-testgm");
    ASSERT_TRUE(run.untilReady());
    eng::SceneObject* o = run.engine().scenes().active()->create("TestGameManager");
    o->add<Quorrel::TestGameManager>();
    run.frames(1);
    // Only the component goes; the object it was added to remains and can still be asked for it.
    EXPECT_EQ(o->get<Quorrel::TestGameManager>(), nullptr);
}
