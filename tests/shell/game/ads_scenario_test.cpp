// The game's ads in whole runs: the multiplied-coins claim played through the driver's ad
// requests, the banner strip, and the game's own ad switches.
#include <gtest/gtest.h>

#include <cmath>

#include "data/remote/game_remote_config.h"
#include "framework/core/call_record.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_ads.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"

using eng::Json;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;

namespace {

// Claims the multiplied coins of a first win, past the outfit gift and the rate request.
void claimFirstWin(ShellRun& run) {
    // An empty text from click means it went through. The order is that of the popups as they open
    // one after another. An assertion that fails here leaves only this helper, and the calling
    // test goes on.
    ASSERT_EQ(run.click("CompletePopup/buttonClaim"), "");
    ASSERT_EQ(run.click("NewOutfitPopup/buttonClose"), "");
    ASSERT_EQ(run.click("RatePopup/buttonClose"), "");
}

// Counts the records with this name, whatever their kind. The start is a sequence number taken
// with nextSeq() before the action, which keeps earlier records out of the count.
size_t countNamed(const std::string& name, uint64_t since) {
    size_t n = 0;
    for (auto& c : Orvane::CallRecord::global().since(since))
        n += c.name == name;
    return n;
}

} // namespace

TEST(AdsScenario, ClaimingTheMultipliedCoinsPaysOnlyForATestAdWatchedToTheEnd) {
    ShellRun run("ads-claim");
    run.play();
    Json s = run.request({{"cmd", "state"}});
    EXPECT_EQ(s["ads"]["load"]["RewardedVideo"], "Loaded");
    EXPECT_EQ(s["ads"]["fullScreen"], false);
    run.mode()->Win();
    claimFirstWin(run);
    s = run.request({{"cmd", "state"}});
    EXPECT_EQ(s["ads"]["fullScreen"], true);
    EXPECT_EQ(s["ads"]["kind"], "rewarded");

    // Closed early: nothing is paid and the win popup stays.
    Json a = run.request({{"cmd", "ad"}, {"action", "close"}});
    ASSERT_EQ(a["ok"], true) << a.dump();
    run.request({{"cmd", "advance"}, {"seconds", 1.2}}); // the wait for a late reward
    s = run.request({{"cmd", "state"}});
    // The accepted close command says only that the ad was closed; the money shows that nothing
    // was paid for it.
    EXPECT_EQ(s["userData"]["_money"], 0);
    EXPECT_EQ(s["screens"]["Popup"], Json::array({"CompletePopup"}));
    EXPECT_EQ(s["ads"]["fullScreen"], false);
    EXPECT_EQ(run.request({{"cmd", "ad"}, {"action", "watch"}})["ok"], false); // nothing up

    // The unit loads again and waits its second; then the claim, watched to the end, pays.
    auto* ads = Orvane::Ads::AdsManager::I();
    ASSERT_TRUE(run.until([&] { return ads->IsRewardAvailable("", "", true); }, 5));
    ASSERT_EQ(run.click("CompletePopup/buttonClaim"), "");
    a = run.request({{"cmd", "ad"}, {"action", "watch"}});
    ASSERT_EQ(a["ok"], true) << a.dump();
    // The reply to the ad command carries the ads state after the action, so no further state
    // request is needed.
    EXPECT_EQ(a["ads"]["fullScreen"], false);
    EXPECT_EQ(a["ads"]["rewardAdsViewed"], 1);
    // The 100 coins of a win times the 3 that is offered first.
    EXPECT_EQ(run.request({{"cmd", "state"}})["userData"]["_money"], 300);
    EXPECT_EQ(run.request({{"cmd", "ad"}, {"action", "jump"}})["ok"], false);
}

TEST(AdsScenario, TheBannerTakesAStripAtTheBottomWhileItShows) {
    ShellRun run("ads-banner");
    ASSERT_TRUE(run.untilReady());
    ASSERT_TRUE(run.until([&] { return run.request({{"cmd", "state"}})["ads"]["banner"] == true; }, 5));
    run.frames(1);
    eng::RectTransform* ui = Orvane::UI::CanvasManager::UIRectTrans();
    ASSERT_NE(ui, nullptr);
    const float width = ui->rect().width;
    // The strip's height is the canvas width divided by 6.4 and rounded up: a width of 1080 would
    // give 168.75 and so 169. The lower edge moves up by that much while the upper edge stays
    // where it is.
    EXPECT_EQ(ui->offsetMin().y, std::ceil(width / 6.4f));
    EXPECT_EQ(ui->offsetMax().y, 0);
    Orvane::Ads::AdsManager::I()->HideBanner();
    // No frame runs between the call and this check, so hiding has to give the strip back at once.
    EXPECT_EQ(ui->offsetMin().y, 0);
    EXPECT_EQ(run.request({{"cmd", "state"}})["ads"]["banner"], false);
}

TEST(AdsScenario, WithInterstitialsSwitchedOffTheContinuationRunsAtOnceAndNothingIsReported) {
    ShellRun run("ads-inter-off");
    ASSERT_TRUE(run.untilReady());
    GameRemoteConfig::UseInterAds = false;
    const uint64_t since = Orvane::CallRecord::global().nextSeq();
    int continued = 0;
    GameAds::ShowInterstitialAds([&] { ++continued; }, "win");
    EXPECT_EQ(continued, 1);
    // An unchanged next number shows that no record of any kind was written, not just no
    // interstitial request.
    EXPECT_EQ(Orvane::CallRecord::global().nextSeq(), since);
    // The switch is static and would otherwise stay off for the tests that follow.
    GameRemoteConfig::ResetToDefaults();
}

TEST(AdsScenario, TheRemoveAdsPreferenceStopsInterstitialsAndTheBannerButNotRewards) {
    ShellRun run("ads-removed");
    ASSERT_TRUE(run.untilReady());
    ASSERT_TRUE(run.until([&] { return run.request({{"cmd", "state"}})["ads"]["banner"] == true; }, 5));
    run.host().prefs().setInt(GameAds::REMOVE_ADS_FEATURE, 1);
    auto* ads = Orvane::Ads::AdsManager::I();
    ads->HideBanner(); // what the purchase does
    // Asking for the banner again shows that the preference keeps it away and not merely the
    // hiding just before.
    ads->ShowBanner();
    EXPECT_EQ(run.request({{"cmd", "state"}})["ads"]["banner"], false);
    EXPECT_EQ(run.request({{"cmd", "state"}})["ads"]["removed"], true);
    const uint64_t since = Orvane::CallRecord::global().nextSeq();
    int continued = 0;
    GameAds::ShowInterstitialAds([&] { ++continued; }, "lose");
    EXPECT_EQ(continued, 1);
    // The continuation has run although no ad was asked for, so the game goes on without one.
    EXPECT_EQ(countNamed("ADS_INTERSTITIAL_REQUEST", since), 0u);
    // Starts as false and is set only by the callback, so a true at the end shows that the
    // rewarded ad was played and counted despite the preference.
    bool earned = false;
    GameAds::ShowRewardAds([&](bool ok) { earned = ok; }, "lose", "revive");
    ASSERT_EQ(run.request({{"cmd", "ad"}, {"action", "watch"}})["ok"], true);
    EXPECT_TRUE(earned);
}
