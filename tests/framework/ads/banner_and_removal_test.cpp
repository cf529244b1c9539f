// The banner follows the wish to show it even when the wish changes during its load; the
// remove-ads purchase takes banners and interstitials away but leaves rewarded videos.
#include "ads_fixture.h"

using namespace ads_test;

class BannerAndRemoval : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The event is static and outlives the fixture, while the lambda holds this, so TearDown
        // has to remove it.
        listener =
            AdsManager::EventOnBannerAdsChanged.add([this](bool shown) { bannerEvents.push_back(shown); });
    }
    void TearDown() override {
        AdsManager::EventOnBannerAdsChanged.remove(listener);
        AdsTest::TearDown();
    }
    int listener = 0;
    std::vector<bool> bannerEvents;
    // The engine is a base-class member, already built here, and supplies the time of each
    // callback.
    Results results{.engine = &engine};
};

// The parameter is true when the banner is hidden during its load.
class BannerWish : public BannerAndRemoval, public ::testing::WithParamInterface<bool> {};

TEST_P(BannerWish, TheBannerShowsWhenItLoadsOnlyIfStillWanted) {
    const bool hideWhileLoading = GetParam();
    start();
    frame();
    ads->ShowBanner(); // before any banner has loaded: remembered
    // Waiting for Downloading puts the HideBanner call inside the load, neither before nor after
    // it. Adapter() is tested first because loadState dereferences it.
    ASSERT_TRUE(
        until([&] { return ads->Adapter() && loadState(AdsType::Banner) == AdsLoadState::Downloading; }, 5));
    if (hideWhileLoading) ads->HideBanner();
    ASSERT_TRUE(until([&] { return loadState(AdsType::Banner) == AdsLoadState::Loaded; }, 5));
    EXPECT_EQ(sdk->bannerShown(), !hideWhileLoading);
    ASSERT_FALSE(bannerEvents.empty());
    EXPECT_EQ(bannerEvents.back(), !hideWhileLoading);
}

INSTANTIATE_TEST_SUITE_P(Wishes, BannerWish, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "HiddenWhileLoading" : "KeptOn"; });

// The interstitial's refusal and the rewarded video's success go into the same results, so the
// video's answer is the second entry.
TEST_F(BannerAndRemoval, AfterRemovingAdsNoBannerNoInterstitialButRewardedVideosStillPay) {
    start();
    untilReady();
    ads->ShowBanner();
    ASSERT_TRUE(sdk->bannerShown());
    ads->PurchaseRemoveAds();
    ads->HideBanner();
    EXPECT_FALSE(sdk->bannerShown());
    ads->ShowBanner();
    // Leaves time for a banner to turn up late.
    seconds(5);
    EXPECT_FALSE(sdk->bannerShown());
    EXPECT_EQ(bannerEvents.back(), false);
    // Interstitials call back false at once and report nothing.
    EXPECT_FALSE(ads->ShowInterstitial(results.callback(), "win", ""));
    EXPECT_EQ(results.got, std::vector<bool>{false});
    EXPECT_TRUE(calls("ADS_INTERSTITIAL_REQUEST").empty());
    ASSERT_TRUE(ads->ShowRewardVideo(results.callback(), "win", "coin", "", false));
    ASSERT_TRUE(until([&] { return results.got.size() == 2; }, 5));
    EXPECT_EQ(results.got.back(), true);
    EXPECT_TRUE(ads->GetData().find("\"RemoveAds\":true") != std::string::npos);
}

// Removed before start-up: banner and interstitial units are never made, unless an
// interstitial may stand in for a rewarded video.
class RemovedAtStart : public BannerAndRemoval, public ::testing::WithParamInterface<bool> {};

TEST_P(RemovedAtStart, NoBannerOrInterstitialUnitsAreMade) {
    interstitialForReward = GetParam();
    // Runs while the scene is being built, so the record is in place before the manager's first
    // frame. GetParam is static, so the lambda needs no capture.
    beforeStart = [](AdsManager& m) {
        m.SetData(R"({"RemoveAds":true,"UseInterstitialForReward":)" +
                  std::string(GetParam() ? "true" : "false") + "}");
    };
    start();
    ASSERT_TRUE(until([&] { return ads->IsAdapterInited(); }, 2));
    seconds(5);
    // One request after five seconds also shows that a loaded unit is not requested again.
    EXPECT_EQ(sdk->loadRequests(kRewarded), 1);
    EXPECT_EQ(sdk->loadRequests(kInterstitial), GetParam() ? 1 : 0);
    EXPECT_EQ(sdk->loadRequests(kBanner), GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(StandIn, RemovedAtStart, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "InterstitialForReward" : "RewardedOnly"; });

TEST_F(BannerAndRemoval, APlacementMissingFromTheMapIsTheSameAsNone) {
    // The list reads as placement and unit in turn: "shop" maps to "rw-shop", and "odd" has no
    // unit to go with it.
    config.Android->RewardAdPlacementConfig = "shop;rw-shop;odd";
    // With the default unit failing, only a request that really reaches rw-shop can succeed.
    network.failingUnits = kRewarded;
    start();
    ASSERT_TRUE(until([&] { return ads->Adapter() && sdk->isRewardedAdReady("rw-shop"); }, 10));
    // A loaded ad is offered only after it has waited a second.
    seconds(1.1);
    EXPECT_EQ(ads->mRewardAdPlacementConfig.size(), 1u); // the unpaired "odd" is ignored
    EXPECT_TRUE(ads->IsRewardAvailable("", "shop", true));
    EXPECT_FALSE(ads->IsRewardAvailable("", "nowhere", true)); // the default unit keeps failing
    EXPECT_FALSE(ads->IsRewardAvailable("", "", true));
}

TEST_F(BannerAndRemoval, ABrokenConfigurationLeavesTheManagerWithoutAdapterAndEveryRequestFailsQuietly) {
    // OneOfEach fills in the Android entry alone, so this leaves no platform configuration.
    config.Android.reset();
    start();
    seconds(1);
    EXPECT_EQ(ads->Adapter(), nullptr);
    EXPECT_FALSE(ads->IsRewardAvailable("win", "", false));
    EXPECT_FALSE(ads->ShowRewardVideo(results.callback(), "win", "coin", "", false));
    EXPECT_FALSE(ads->ShowInterstitial(results.callback(), "win", ""));
    // The single false is the interstitial's: a refused rewarded request never calls back, a
    // refused interstitial does so at once.
    EXPECT_EQ(results.got, std::vector<bool>{false});
    ads->ShowBanner();
    EXPECT_EQ(sdk->loadRequests(), 0);
}
