/*
 * Plays rewarded ads, interstitials and banners through an ads manager in a bare engine, without
 * setting up an ad network. The fixture loads the manager into a resident scene, the tests ask it
 * for ads, and engine ticks carry an ad to its end. Callbacks append to a shared list, so a test
 * checks both the values and how many came. A running ad is found by looking up its object in the
 * resident scene.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/selectable.h"
#include "framework/ads/ads_manager.h"
#include "framework/core/call_record.h"
#include "framework/core/utility.h"

using Orvane::Ads::AdsManager;

namespace {

class Ads : public ::testing::Test {
protected:
    // Utility holds process-wide state, such as the reachability check one test replaces, so it is
    // reset before and after each test.
    void SetUp() override {
        Orvane::Utility::Reset();
        AdsManager::RegisterSettings(eng::Settings::global());
        eng::SceneRegistry::global().add("AdsTest", 1, [](eng::Scene& s) { s.create("AdsManager")->add<AdsManager>(); });
        engine.scenes().setResident(engine.scenes().loadImmediate("AdsTest"));
        ads = AdsManager::I();
    }
    void TearDown() override { Orvane::Utility::Reset(); }
    void seconds(double s) {
        // The added half rounds to the nearest frame: 2.9 s gives 174.5, cut to 174 ticks.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.tick(1.0 / 60.0);
    }
    // Null both when no ad is up and when the ad has no close button.
    eng::SceneObject* closeButton() {
        eng::SceneObject* ad = engine.scenes().resident()->findRoot("TestAd");
        return ad ? ad->findChild("buttonCloseAd") : nullptr;
    }

    eng::Engine engine;
    AdsManager* ads = nullptr;
    std::vector<bool> results;
};

} // namespace

TEST_F(Ads, ARewardedAdWatchedToTheEndReportsTrueOnce) {
    ASSERT_TRUE(ads->ShowRewardVideo([&](bool ok) { results.push_back(ok); }, "win", "coin", "", false));
    EXPECT_TRUE(ads->IsFullscreenAdShowing());
    EXPECT_NE(closeButton(), nullptr);
    EXPECT_FALSE(ads->IsRewardAvailable("win", "", false)); // one full-screen ad at a time
    seconds(2.9);
    EXPECT_TRUE(results.empty());
    // Game time standing still does not hold the ad.
    engine.time().timeScale = 0;
    // Twelve more frames bring the ad to 3.1 s. With the time scale at 0 only unscaled time can
    // finish it.
    seconds(0.2);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(ads->IsFullscreenAdShowing());
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 1);
    seconds(1);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(engine.scenes().resident()->findRoot("TestAd"), nullptr);
}

TEST_F(Ads, ClosingTheAdEarlyReportsFalse) {
    ads->ShowRewardVideo([&](bool ok) { results.push_back(ok); }, "lose", "revive", "", false);
    seconds(1);
    eng::SceneObject* close = closeButton();
    ASSERT_NE(close, nullptr);
    close->get<eng::Button>()->onClick.invoke();
    EXPECT_EQ(results, std::vector<bool>{false});
    // Runs past the ad's normal end, so a countdown left going would show up as a second result.
    seconds(3);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);
}

TEST_F(Ads, WithoutNetworkNoRewardedAdIsShownAndNoCallbackComes) {
    Orvane::Utility::SetReachability([] { return false; });
    EXPECT_FALSE(ads->IsRewardAvailable("win", "", false));
    EXPECT_FALSE(ads->ShowRewardVideo([&](bool ok) { results.push_back(ok); }, "win", "coin", "", false));
    seconds(4);
    EXPECT_TRUE(results.empty());
    // An interstitial still runs its continuation, reporting it was not shown.
    ads->ShowInterstitial([&](bool shown) { results.push_back(shown); }, "win", "");
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(Ads, EveryCallIsRecordedInOrder) {
    // The record is global; starting from the next number leaves out calls made during set-up.
    const uint64_t since = Orvane::CallRecord::global().nextSeq();
    ads->ShowBanner();
    ads->ShowInterstitial(nullptr, "lose", "");
    ads->ShowRewardVideo(nullptr, "win", "coin", "", false);
    seconds(3.1);
    std::vector<std::string> names;
    for (const auto& c : Orvane::CallRecord::global().since(since)) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ShowBanner", "ShowInterstitial", "ShowRewardVideo", "RewardResult"}));
    EXPECT_TRUE(ads->IsBannerShowing());
}
