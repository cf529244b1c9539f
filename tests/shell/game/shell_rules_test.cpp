// The shell's rules, case by case, on a live run: when the mode list shows, the coin
// multiplier rhythm, the remove-ads offer, bot names and the outfit gift.
#include <gtest/gtest.h>

#include <set>

#include "data/remote/game_remote_config.h"
#include "engine/core/random.h"
#include "shell/game/global_info.h"
#include "shell/sound/audio_manager.h"
#include "shell/support/shell_run.h"
#include "ui/screens/complete_popup.h"

using Orvane::UI::BaseUIMenu;
using Orvane::UI::CanvasManager;
using Quorrel::GameManager;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;

namespace {

// A returning player on a run that has finished starting.
GameManager& returning(ShellRun& run) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that has to return one.
    EXPECT_TRUE(run.untilReady());
    GameManager& gm = run.gm();
    // A first-time player never gets the mode list, which would hide the rules under test.
    gm.userData.setFirstTimePlayingGame(false);
    gm.countBackToMain = 0;
    return gm;
}

} // namespace

TEST(ShellRules, BackToMainDecidesWhenTheModeListShows) {
    ShellRun run("rules-back-to-main");
    GameManager& gm = returning(run);
    struct Case {
        double backToMain;
        // The value of showListGame going in. The rows for 0.5 and -2 expect it back unchanged:
        // these settings neither show the list nor take it away.
        bool before;
        // One expected value for each call of CheckShowMenu, in order. With BackToMain at 3 the
        // list shows on loads 1, 5 and 9, with three loads without it in between; with 1 it shows
        // on every load.
        std::vector<bool> loads;
    };
    const std::vector<Case> cases = {
        {1, false, {true, true, true}},
        {3, false, {true, false, false, false, true, false, false, false, true}},
        {0.5, true, {true, true}},
        {0.5, false, {false, false}},
        {-2, true, {true}},
        {0, true, {false, false}}, // no mode can be unlocked with 0 badges
    };
    for (const Case& c : cases) {
        GameRemoteConfig::BackToMain = c.backToMain;
        GameManager::showListGame = c.before;
        // The counter carries over from load to load, so without this a row would start in the
        // middle of the rhythm of the row before.
        gm.countBackToMain = 0;
        for (size_t i = 0; i < c.loads.size(); ++i) {
            gm.CheckShowMenu();
            EXPECT_EQ(GameManager::showListGame, c.loads[i])
                << "BackToMain " << c.backToMain << ", load " << i + 1;
        }
    }
    // BackToMain 0: shown exactly when a ready mode's badge threshold is reached.
    GameRemoteConfig::BackToMain = 0;
    // Two wins reach the threshold of a mode that is still locked, so the list shows. Once
    // SugarHoneyCombs is unlocked, nothing further is due at two wins and the list goes away
    // again.
    gm.userData.setCountWin(2);
    gm.CheckShowMenu();
    EXPECT_TRUE(GameManager::showListGame);
    gm.userData.UnlockMode(ModeName::SugarHoneyCombs);
    gm.CheckShowMenu();
    EXPECT_FALSE(GameManager::showListGame);
    // A first-time player never gets the list.
    GameRemoteConfig::BackToMain = 1;
    gm.userData.setFirstTimePlayingGame(true);
    gm.CheckShowMenu();
    EXPECT_FALSE(GameManager::showListGame);
    // The settings are static and would carry over into the next test.
    GameRemoteConfig::ResetToDefaults();
}

TEST(ShellRules, CoinWinsOfferTimesThreeTwiceThenTimesFiveUntilACoinAdIsWatched) {
    ShellRun run("rules-multiplier");
    GameManager& gm = returning(run);
    std::vector<int> offered;
    // Completes a level and notes the multiplier on offer. EXPECT does not stop the lambda, hence
    // the return on a null popup. The popup is popped so that the next win opens its own.
    auto win = [&] {
        gm.LevelCompleted(true);
        auto* popup = run.screen<Quorrel::UICompleted>(GlobalInfo::CompletePopup);
        EXPECT_NE(popup, nullptr);
        if (!popup) return;
        EXPECT_FALSE(popup->isBadge); // no_menu is on: always coins
        offered.push_back(popup->multiply);
        popup->Pop();
    };
    for (int i = 0; i < 4; ++i)
        win();
    EXPECT_EQ(offered, (std::vector<int>{3, 3, 5, 5}));
    // A watched coin claim starts the rhythm again.
    gm.OnClickButtonClaim(100, 5);
    ASSERT_TRUE(run.until([&] { return gm.userData.money() == 500; }, 5));
    EXPECT_EQ(GameManager::countCashReward, 0);
    win();
    EXPECT_EQ(offered.back(), 3);
}

TEST(ShellRules, WithAllBadgesCollectedEveryWinPaysCoins) {
    // With no_menu at 1 every win would pay coins anyway; at 0 the full badge count has to be the
    // cause.
    ShellRun run("rules-max-badges", {.prefsInts = {{"no_menu", 0}}});
    GameManager& gm = returning(run);
    gm.userData.setCountWin(GlobalInfo::MaxCountWin);
    // Repeated over 20 seeds, because a single draw that gave coins would not show that badges are
    // ruled out.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        eng::Random::global().seed(seed);
        gm.LevelCompleted(true);
        auto* popup = run.screen<Quorrel::UICompleted>(GlobalInfo::CompletePopup);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->isBadge) << "seed " << seed;
        EXPECT_EQ(popup->reward, 100);
        popup->Pop();
    }
    // The popup checks again: a badge win arriving at 45 badges shows coins.
    CanvasManager::Push(GlobalInfo::CompletePopup, {3, 1, 2, true});
    EXPECT_FALSE(run.screen<Quorrel::UICompleted>(GlobalInfo::CompletePopup)->isBadge);
}

TEST(ShellRules, TheRemoveAdsOfferComesOnTheFifthLoadThenEveryFourth) {
    ShellRun run("rules-remove-ads");
    GameManager& gm = returning(run);
    std::vector<int> shownOn;
    // Closes the offer as soon as it opens, so that the next load starts without it. The -1 is a
    // mere marker: only the growth of shownOn is used, to tell which load brought the offer.
    const int id = CanvasManager::EventOnMenuPushed.add([&](BaseUIMenu* s) {
        if (s->UIIdentifier == GlobalInfo::RemoveAdsPopup) {
            shownOn.push_back(-1);
            s->Pop();
        }
    });
    auto loads = [&](int n) {
        shownOn.clear();
        // The rhythm starts from -1. Without this a second series would go on from the count of
        // the first, and the load numbers would no longer line up.
        gm._countShowRemoveAds = -1;
        std::vector<int> at;
        for (int load = 1; load <= n; ++load) {
            const size_t before = shownOn.size();
            gm.CheckAdsRemove();
            if (shownOn.size() > before) at.push_back(load);
        }
        return at;
    };
    EXPECT_EQ(loads(13), (std::vector<int>{5, 9, 13}));
    // Interstitials switched off or ads already removed: either is enough to stop the offer, so
    // each is tried with the other out of the way.
    GameRemoteConfig::UseInterAds = false;
    EXPECT_TRUE(loads(13).empty());
    GameRemoteConfig::UseInterAds = true;
    run.host().prefs().setInt("remove_ads_feature", 1);
    EXPECT_TRUE(loads(13).empty());
    // The handler refers to locals of this test and has to be removed before they are gone.
    CanvasManager::EventOnMenuPushed.remove(id);
}

TEST(ShellRules, BotNamesComeFromAWindowThatWidensWithEachPick) {
    ShellRun run("rules-names");
    GameManager& gm = returning(run);
    gm.names.clear();
    for (int i = 0; i < 200; ++i)
        gm.names.push_back("n" + std::to_string(i));
    // With 5 the three picks draw from the first 5, 20 and 45 names of the pool.
    gm.homeNameCount = 5;
    auto indexOf = [](const std::string& n) { return std::stoi(n.substr(1)); };
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        eng::Random::global().seed(seed);
        const auto picked = gm.GetUsersName(3);
        ASSERT_EQ(picked.size(), 3u);
        EXPECT_EQ(std::set<std::string>(picked.begin(), picked.end()).size(), 3u);
        // Pick n draws below floor((n + 1)^2 * 5) in the pool left (earlier picks removed).
        EXPECT_LT(indexOf(picked[0]), 5);
        // One name is already gone, so place 19 in the pool can be n20 of the full table; after
        // two picks place 44 can be n46. Hence the + 1 and the + 2.
        EXPECT_LT(indexOf(picked[1]), 20 + 1);
        EXPECT_LT(indexOf(picked[2]), 45 + 2);
    }
    // The pool's last name is never drawn while others remain.
    gm.names = {"a", "b", "c"};
    // Makes the window wider than the whole pool, so the pool itself sets the limit. The first
    // pick is a or b, and of the two names left the first is taken, which is never c.
    gm.homeNameCount = 100;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        eng::Random::global().seed(seed);
        const auto two = gm.GetUsersName(2);
        EXPECT_EQ(std::count(two.begin(), two.end(), "c"), 0) << "seed " << seed;
    }
    // More names than the table holds: no hang, the names come round again.
    EXPECT_EQ(gm.GetUsersName(7).size(), 7u);
    gm.names.clear();
    // An empty table gives an empty list, not four blank names or an endless search.
    EXPECT_TRUE(gm.GetUsersName(4).empty());
}

TEST(ShellRules, TheOutfitGiftUnlocksTheNextOutfitOrGoesStraightOn) {
    ShellRun run("rules-outfit");
    GameManager& gm = returning(run);
    int continued = 0;
    // The outfit is unlocked as the popup opens, before the player presses anything, while the
    // callback waits until the popup is done.
    gm.ShowUnlockNextOutfit([&] { ++continued; });
    EXPECT_TRUE(gm.userData.GetOutfit(1)->isUnlocked);
    EXPECT_TRUE(run.shown(GlobalInfo::NewOutfitPopup));
    EXPECT_EQ(continued, 0);
    // Read from the preferences store, so the unlock has to be written already and not just held
    // in memory.
    auto saved = eng::parseJson(run.host().prefs().getString("Save Game"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["outfitUnlocks"][1]["isUnlocked"], true);
    // Get-it wears it; with the rate request off the callback follows at once.
    GameRemoteConfig::ShowRatePopup = false;
    int changed = 0;
    const int id = GameManager::onOutfitChanged.add([&] { ++changed; });
    ASSERT_EQ(run.click("NewOutfitPopup/buttonGetIt"), "");
    GameManager::onOutfitChanged.remove(id);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(gm.userData.currentOutfit(), 1);
    EXPECT_EQ(continued, 1);
    for (auto& o : gm.userData.outfitUnlocks)
        o.isUnlocked = true;
    // With nothing left to unlock, no popup opens and the callback runs within the call.
    gm.ShowUnlockNextOutfit([&] { ++continued; });
    EXPECT_EQ(continued, 2);
    EXPECT_FALSE(run.shown(GlobalInfo::NewOutfitPopup));
    GameRemoteConfig::ResetToDefaults();
}

TEST(ShellRules, TheWinPopupGivesAnOutfitAfterTheFirstWinAndThenEveryFifth) {
    ShellRun run("rules-outfit-rhythm");
    returning(run);
    // The rate request could otherwise step in before the continuation, and the counts below would
    // no longer depend on the gift alone.
    GameRemoteConfig::ShowRatePopup = false;
    std::vector<int> giftOn;
    for (int close = 1; close <= 11; ++close) {
        auto* popup = dynamic_cast<Quorrel::UICompleted*>(
            CanvasManager::Push(GlobalInfo::CompletePopup, {1, 100, 3, false}));
        ASSERT_NE(popup, nullptr);
        // Counts the continuation. On a close with a gift it stays 0 until the gift popup is
        // popped; on the others it is 1 straight away.
        int ran = 0;
        popup->CheckOnClosePopup([&] { ++ran; });
        if (run.shown(GlobalInfo::NewOutfitPopup)) {
            giftOn.push_back(close);
            EXPECT_EQ(ran, 0);
            CanvasManager::Pop(GlobalInfo::NewOutfitPopup);
        }
        EXPECT_EQ(ran, 1) << "close " << close;
        // Within one opening a second close skips the check.
        popup->CheckOnClosePopup([&] { ++ran; });
        EXPECT_EQ(ran, 2);
        popup->Pop();
    }
    EXPECT_EQ(giftOn, (std::vector<int>{1, 6, 11}));
    GameRemoteConfig::ResetToDefaults();
}

TEST(ShellRules, TheTutorialFreezesPlayAndShowsTheHint) {
    ShellRun run("rules-tutorial");
    run.play();
    GameManager& gm = run.gm();
    // Used twice: the time left has to be exactly this after 30 frames of tutorial, and less after
    // 30 frames without it.
    const float left = run.mode()->timeLeft;
    gm.StartTutorial();
    run.frames(30);
    EXPECT_EQ(run.engine().time().timeScale, 0);
    EXPECT_EQ(run.mode()->timeLeft, left); // scaled time stands still
    EXPECT_EQ(run.request({{"cmd", "find"}, {"path", "GamePlayMenu/tutorial"}})["active"], true);
    gm.FinishTutorial();
    run.frames(30);
    EXPECT_EQ(run.engine().time().timeScale, 1);
    EXPECT_LT(run.mode()->timeLeft, left);
    EXPECT_EQ(run.request({{"cmd", "find"}, {"path", "GamePlayMenu/tutorial"}})["active"], false);
}

TEST(ShellRules, AResultFadesTheClockOutInsteadOfCuttingIt) {
    // Won and lost levels end through different methods, so each gets a run of its own and has to
    // fade in the same way.
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        ShellRun run(win ? "rules-clock-win" : "rules-clock-loss");
        run.play();
        Quorrel::AudioManager* audio = Quorrel::AudioManager::Find();
        ASSERT_NE(audio, nullptr);
        audio->PlayClockSFX(false);
        run.frames(5);
        eng::AudioSource& clock = *audio->clockAudioSource;
        // The level from which the fade has to fall. Only a drop is checked, not an exact volume.
        const float loud = clock.volume;
        ASSERT_TRUE(clock.isPlaying());
        if (win)
            run.gm().LevelCompleted(true);
        else
            run.gm().LevelFailed(true);
        run.frames(12); // a fifth of a second into the half-second fade
        EXPECT_TRUE(clock.isPlaying());
        EXPECT_LT(clock.volume, loud);
        // With the 12 frames before, this makes 42, or 0.7 seconds at 60 frames a second. That is
        // past the end of the fade, so the source must have stopped.
        run.frames(30);
        EXPECT_FALSE(clock.isPlaying());
    }
}
