// Whole runs hosted in-process on a fresh data folder, played through the driver's clicks.
#include <gtest/gtest.h>

#include "data/remote/game_remote_config.h"
#include "engine/core/random.h"
#include "framework/ads/ads_manager.h"
#include "framework/core/call_record.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "ui/screens/complete_popup.h"
#include "ui/screens/fail_popup.h"

using eng::Json;
using FixtureMode::GameState;
using Orvane::UI::eUILayer;
using Quorrel::GameManager;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;
using testing_support::ShellRunDef;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// An event's parameters without the identifiers the tracking manager adds on delivery.
Json withoutIds(Json params) {
    params.erase("af_firebase_id");
    params.erase("appsflyer_id");
    return params;
}

std::vector<Orvane::RecordedCall> callsNamed(const std::string& name, uint64_t since = 0) {
    std::vector<Orvane::RecordedCall> out;
    for (auto& c : Orvane::CallRecord::global().since(since))
        if (c.name == name) out.push_back(c);
    return out;
}

// Closes the outfit gift and the rate request that follow the first win popup close.
void closeGiftAndRate(ShellRun& run) {
    ASSERT_TRUE(run.shown(GlobalInfo::NewOutfitPopup));
    ASSERT_EQ(run.click("NewOutfitPopup/buttonClose"), "");
    ASSERT_TRUE(run.shown(GlobalInfo::RatePopup));
    ASSERT_EQ(run.click("RatePopup/buttonClose"), "");
}

} // namespace

TEST(ShellScenario, FirstTimePlayerGoesStraightIntoTheFirstReadyRowWithTheHud) {
    ShellRun run("shell-first-time");
    ASSERT_TRUE(run.untilReady());
    EXPECT_EQ(run.engine().scenes().active()->name(), "FixtureRed");
    EXPECT_EQ(run.layer(eUILayer::Menu), std::vector<std::string>{"GamePlayMenu"});
    EXPECT_FALSE(run.shown(GlobalInfo::HomeMenu));
    EXPECT_FALSE(GameManager::showListGame);
    Json state = run.request({{"cmd", "state"}});
    EXPECT_EQ(state["screens"]["Menu"], Json::array({"GamePlayMenu"}));
    EXPECT_EQ(state["shell"]["isLoad"], true);
    EXPECT_EQ(state["mode"]["gameState"], "Ready");
    EXPECT_EQ(state["mode"]["bots"].size(), 3u);
    EXPECT_EQ(state["userData"]["_firstTimePlayingGame"], true);
    // Tapping twice starts once.
    ASSERT_EQ(run.click("GamePlayMenu/buttonTapToPlay"), "");
    EXPECT_EQ(run.mode()->gameState, GameState::Play);
    EXPECT_NE(run.click("GamePlayMenu/buttonTapToPlay").find("inactive"), std::string::npos);
    EXPECT_EQ(run.mode()->startCount, 1);
    run.frames(90); // the clock counts down on the HUD: 30 - 1.5 s
    EXPECT_EQ(run.request({{"cmd", "state"}})["clock"], "0:28");
    auto play = callsNamed("PLAY");
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(withoutIds(play[0].params), Json({{"mode", "RedLightGreenLight"}, {"stage", 0}}));
    EXPECT_TRUE(play[0].params.contains("af_firebase_id"));
}

TEST(ShellScenario, TheCoverLiftsOneSecondAfterTheModeReportsItsSetUp) {
    ShellRun run("shell-cover");
    ASSERT_TRUE(run.until([&] { return run.mode() && run.mode()->loadingCompletedAt >= 0; }, 10));
    const double setUp = run.mode()->loadingCompletedAt;
    // The scene waited its 2 s after loading before the set-up.
    EXPECT_GE(setUp, 2.0);
    ASSERT_TRUE(run.until([&] { return !run.shown(GlobalInfo::LoadingPopup); }, 3));
    EXPECT_NEAR(run.now() - setUp, 1.0, 2 * kFrame);
}

TEST(ShellScenario, AWinPushesTheWinPopupWithCoinsOrBadgesByTheDraw) {
    // With the mode list on, a win pays badges when the draw is below 50.
    for (const bool wantBadge : {false, true}) {
        ShellRun run(wantBadge ? "shell-win-badge" : "shell-win-coin", {.prefsInts = {{"no_menu", 0}}});
        run.play();
        // Find a seed whose first draw lands on the wanted side.
        uint64_t seed = 1;
        for (;; ++seed) {
            eng::Random probe(seed);
            if ((probe.range(0, 100) < 50) == wantBadge) break;
        }
        eng::Random::global().seed(seed);
        const uint64_t before = Orvane::CallRecord::global().nextSeq();
        run.mode()->Win();
        auto* popup = run.screen<Quorrel::UICompleted>(GlobalInfo::CompletePopup);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->count, 1);
        EXPECT_EQ(popup->isBadge, wantBadge);
        EXPECT_EQ(popup->reward, wantBadge ? 1 : 100);
        EXPECT_EQ(popup->multiply, wantBadge ? 2 : 3);
        EXPECT_FALSE(run.shown(GlobalInfo::GamePlayMenu));
        auto end = callsNamed("END", before);
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(withoutIds(end[0].params),
                  Json({{"mode", "RedLightGreenLight"}, {"stage", 0}, {"result", "win"}, {"revive", "no"}}));
        EXPECT_EQ(run.gm().userData.GetMode(ModeName::RedLightGreenLight)->countWin, 1);
        EXPECT_FALSE(run.gm().userData.firstTimePlayingGame());
        // Saved with the win.
        auto saved = eng::parseJson(run.host().prefs().getString("Save Game"));
        ASSERT_TRUE(saved);
        EXPECT_EQ((*saved)["gamePlayUnlocks"][0]["countWin"], 1);
    }
}

TEST(ShellScenario, ACoinClaimWatchedToTheEndPaysRewardTimesMultiplierAndLoadsTheNextLevel) {
    ShellRun run("shell-claim");
    run.play();
    run.mode()->Win(); // no_menu is on by default: every win pays coins
    ASSERT_TRUE(run.shown(GlobalInfo::CompletePopup));
    ASSERT_EQ(run.click("CompletePopup/buttonClaim"), "");
    closeGiftAndRate(run); // the first close gives the second outfit first
    EXPECT_TRUE(run.gm().userData.GetOutfit(1)->isUnlocked);

    // Closing the ad early pays nothing and leaves the popup for another choice, once the
    // second a closed rewarded ad waits for a late reward is over.
    ASSERT_EQ(run.click("TestAd/buttonCloseAd"), "");
    ASSERT_TRUE(run.until([&] { return !callsNamed("RewardResult").empty(); }, 1.5));
    EXPECT_EQ(run.gm().userData.money(), 0);
    EXPECT_TRUE(run.shown(GlobalInfo::CompletePopup));

    // A second click skips the outfit check; this ad is watched to the end. The shown unit
    // loads again first and is offered one second after it loaded.
    auto* ads = Orvane::Ads::AdsManager::I();
    ASSERT_TRUE(run.until([&] { return ads->IsRewardAvailable("", "", true); }, 5));
    ASSERT_EQ(run.click("CompletePopup/buttonClaim"), "");
    ASSERT_TRUE(run.until([&] { return run.gm().userData.money() != 0; }, 5));
    EXPECT_EQ(run.gm().userData.money(), 300);
    EXPECT_EQ(GameManager::countCashReward, 0);
    auto results = callsNamed("RewardResult");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].params["watched"], false);
    EXPECT_EQ(results[1].params["watched"], true);
    // The popup closes and the next level loads under a new cover.
    run.frames(2);
    EXPECT_FALSE(run.shown(GlobalInfo::CompletePopup));
    EXPECT_TRUE(run.shown(GlobalInfo::LoadingPopup));
    // The shuffle bag gives the other free mode next.
    ASSERT_TRUE(run.untilReady());
    EXPECT_EQ(run.engine().scenes().active()->name(), "FixtureGlass");
    EXPECT_EQ(run.engine().scenes().loaded().size(), 2u); // the old mode scene was unloaded
    // What the bag picked is the mode now played: its win, first-play mark and skin rule
    // must not go to the mode picked before.
    EXPECT_EQ(GameManager::currentMode, ModeName::GlassBridge);
}

TEST(ShellScenario, ALossOffersAReviveOnlyWhenTheModeSaysSo) {
    ShellRun run("shell-loss");
    run.play();
    run.mode()->Lose(); // one revive left: offered
    auto* fail = run.screen<Quorrel::FailPopup>(GlobalInfo::FailPopup);
    ASSERT_NE(fail, nullptr);
    EXPECT_TRUE(fail->reviveGroup->activeInHierarchy());
    EXPECT_TRUE(fail->reviveButton->activeInHierarchy());
    EXPECT_FALSE(fail->noThanksButton->activeInHierarchy()); // for the first 2 s
    EXPECT_EQ(fail->textCountdown->text, "5");

    ASSERT_EQ(run.click("FailPopup/reviveButton"), "");
    ASSERT_TRUE(run.until([&] { return !run.shown(GlobalInfo::FailPopup); }, 5));
    EXPECT_EQ(run.mode()->gameState, GameState::Play);
    EXPECT_TRUE(run.shown(GlobalInfo::GamePlayMenu));
    EXPECT_FALSE(
        run.request({{"cmd", "find"}, {"path", "GamePlayMenu/buttonTapToPlay"}})["active"].get<bool>());

    // No revive left: the plain lose screen, shown after a second of fading.
    run.mode()->Lose();
    fail = run.screen<Quorrel::FailPopup>(GlobalInfo::FailPopup);
    ASSERT_NE(fail, nullptr);
    EXPECT_FALSE(fail->reviveGroup->activeInHierarchy());
    run.frames(30);
    EXPECT_FALSE(fail->loseGroup->activeInHierarchy());
    run.frames(32);
    EXPECT_TRUE(fail->loseGroup->activeInHierarchy());
    EXPECT_TRUE(fail->tapToContinue->activeInHierarchy());
}

TEST(ShellScenario, TheReviveCountdownRunsFromFiveToZeroAndThenHidesTheRevive) {
    ShellRun run("shell-countdown");
    run.play();
    run.mode()->Lose();
    auto* fail = run.screen<Quorrel::FailPopup>(GlobalInfo::FailPopup);
    ASSERT_NE(fail, nullptr);
    run.frames(125); // past 2 s
    EXPECT_TRUE(fail->noThanksButton->activeInHierarchy());
    run.frames(200); // past 5 s
    EXPECT_EQ(fail->textCountdown->text, "0");
    EXPECT_FALSE(fail->reviveButton->activeInHierarchy());
}

TEST(ShellScenario, RestartReloadsTheSameModeWithoutUnloadingItsScene) {
    ShellRun run("shell-restart", {.prefsInts = {{"no_menu", 0}}});
    run.play();
    GameManager::showListGame = false;
    eng::Scene* scene = run.engine().scenes().active();
    const int inits = run.mode()->initializeCount;
    FixtureMode::Options::offersRevive = false;
    run.mode()->Lose();
    FixtureMode::Options::offersRevive = true;
    ASSERT_TRUE(run.until(
        [&] {
            return run.request({{"cmd", "find"}, {"path", "FailPopup/tapToContinue"}})["active"] == true;
        },
        3));
    const uint64_t before = Orvane::CallRecord::global().nextSeq();
    // The click's press and release take two frames; the release asks for an interstitial,
    // and the restart follows when it closes.
    ASSERT_EQ(run.click("FailPopup/tapToContinue"), "");
    EXPECT_EQ(run.mode()->initializeCount, inits);
    ASSERT_EQ(run.click("TestAd/buttonCloseAd"), "");
    const int64_t restartFrame = run.engine().time().frameCount;
    ASSERT_TRUE(run.until([&] { return run.mode()->initializeCount > inits; }, 1));
    EXPECT_LE(run.engine().time().frameCount - restartFrame, 1);
    EXPECT_EQ(run.engine().scenes().active(), scene);
    EXPECT_EQ(run.engine().scenes().loaded().size(), 2u);
    auto end = callsNamed("END", before);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].params["result"], "lose");
    EXPECT_EQ(callsNamed("ShowInterstitial", before).at(0).params["location"], "lose");
    // Back to the mode list (back_to_main 1), the same live scene set up again.
    ASSERT_TRUE(run.untilReady());
    EXPECT_TRUE(run.shown(GlobalInfo::HomeMenu));
}

TEST(ShellScenario, AModeRowWhoseSceneIsMissingFallsBackToAPlayableMode) {
    auto rows = testing_support::DefaultRows();
    rows[0].sceneName = "NoSuchScene";
    ShellRun run("shell-missing", {.rows = rows, .fixtureScenes = {"FixtureGlass"}});
    ASSERT_TRUE(run.untilReady());
    EXPECT_EQ(run.engine().scenes().active()->name(), "FixtureGlass");
    EXPECT_EQ(run.gm().userData.curlevelId(), 1);
}

TEST(ShellScenario, WithNoPlayableModeTheHomeMenuShowsAndTheCoverLifts) {
    auto rows = testing_support::DefaultRows();
    for (auto& r : rows)
        r.sceneName = "Missing" + r.sceneName;
    ShellRun run("shell-none", {.rows = rows, .registerFixtures = false});
    ASSERT_TRUE(run.until([&] { return GameManager::isLoad && !run.shown(GlobalInfo::LoadingPopup); }, 5));
    EXPECT_TRUE(run.shown(GlobalInfo::HomeMenu));
    // A pick from the list falls back the same way, and the cover lifts again.
    ASSERT_EQ(run.click("HomeMenu/GlassBridge"), "");
    EXPECT_TRUE(run.shown(GlobalInfo::LoadingPopup));
    ASSERT_TRUE(run.until(
        [&] { return run.shown(GlobalInfo::HomeMenu) && !run.shown(GlobalInfo::LoadingPopup); }, 5));
}
