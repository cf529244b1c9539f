// The request loops, driven frame by frame over the local ad network.
#include <map>

#include "ads_fixture.h"

using namespace ads_test;

class RequestLoop : public AdsTest {
  protected:
    // Load request times of the given units, in the order they were asked for.
    std::vector<std::pair<std::string, double>> watchLoads(const std::vector<std::string>& units, double s,
                                                           double dt = kFrame) {
        std::vector<std::pair<std::string, double>> out;
        std::map<std::string, int> seen;
        for (const auto& u : units)
            seen[u] = sdk ? sdk->loadRequests(u) : 0;
        const double end = now() + s;
        while (now() < end) {
            frame(dt);
            if (!sdk) continue;
            for (const auto& u : units)
                for (int n = sdk->loadRequests(u); seen[u] < n; ++seen[u])
                    out.emplace_back(u, now());
        }
        return out;
    }
    static std::vector<double> gaps(const std::vector<std::pair<std::string, double>>& loads) {
        std::vector<double> g;
        for (size_t i = 1; i < loads.size(); ++i)
            g.push_back(loads[i].second - loads[i - 1].second);
        return g;
    }
};

TEST_F(RequestLoop, ALoadedUnitIsOfferedOneSecondLaterAndIsNotLoadedAgainMeanwhile) {
    start();
    ASSERT_TRUE(until(
        [&] { return ads->Adapter() && loadState(AdsType::RewardedVideo) == AdsLoadState::Loaded; }, 5));
    EXPECT_FALSE(ads->IsRewardAvailable("", "", true));
    seconds(0.95);
    EXPECT_FALSE(ads->IsRewardAvailable("", "", true));
    EXPECT_EQ(sdk->loadRequests(kRewarded), 1);
    seconds(0.1);
    EXPECT_TRUE(ads->IsRewardAvailable("", "", true));
    seconds(10);
    EXPECT_EQ(sdk->loadRequests(kRewarded), 1);
    auto done = calls("ADS_REWARDEDVIDEO_DOWNLOAD");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0].params["value"].get<double>(), network.loadSeconds, 2 * kFrame);
}

TEST_F(RequestLoop, FailedDownloadsWaitThreeFiveSevenNineNineSecondsAndStartOverAfterASuccess) {
    config.Android->InterstitialId = "";
    config.Android->BannerlId = "";
    network.loadSeconds = 0.5f;
    network.fillRate = 0;
    network.errorCode = platform::ads::ErrorCode::NetworkError;
    start();
    auto loads = watchLoads({kRewarded}, 0.5 + 6 * 0.5 + 3 + 5 + 7 + 9 + 9 + 1);
    ASSERT_EQ(loads.size(), 6u);
    const std::vector<double> waits = {3, 5, 7, 9, 9};
    for (size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(gaps(loads)[i] - network.loadSeconds, waits[i], 4 * kFrame) << "retry " << i;
    // Each failure is reported with the network's error code.
    auto fails = calls("ADS_REWARD_LOADFAIL");
    ASSERT_GE(fails.size(), 5u);
    EXPECT_EQ(fails[0].params["error"], "NetworkError");

    // One success, the ad shown and closed: the next failures wait 3 s again, then 5 s.
    network.fillRate = 1;
    sdk->def = network;
    ASSERT_TRUE(until([&] { return ads->IsRewardAvailable("", "", true); }, 12));
    Results r{.engine = &engine};
    ASSERT_TRUE(ads->ShowRewardVideo(r.callback(), "win", "coin", "", false));
    network.fillRate = 0;
    sdk->def = network;
    loads = watchLoads({kRewarded}, network.rewardedSeconds + 0.5 + 3 + 0.5 + 5 + 0.5 + 1);
    EXPECT_EQ(r.got, std::vector<bool>{true});
    ASSERT_GE(loads.size(), 3u);
    EXPECT_NEAR(gaps(loads)[0] - network.loadSeconds, 3, 4 * kFrame);
    EXPECT_NEAR(gaps(loads)[1] - network.loadSeconds, 5, 4 * kFrame);
}

TEST_F(RequestLoop, TheUnitJustTriedIsPassedOverOnceSoAFailingFirstUnitLetsTheNextOneTry) {
    config.Android->RewardedVideoId = "rw-1;rw-2";
    config.Android->InterstitialId = "";
    config.Android->BannerlId = "";
    network.fillRate = 0;
    start();
    auto loads = watchLoads({"rw-1", "rw-2"}, 1 + 3 + 1 + 5 + 1 + 7 + 1);
    ASSERT_GE(loads.size(), 4u);
    // rw-1 is the default unit and first in priority, yet they take turns.
    EXPECT_EQ(loads[0].first, "rw-1");
    EXPECT_EQ(loads[1].first, "rw-2");
    EXPECT_EQ(loads[2].first, "rw-1");
    EXPECT_EQ(loads[3].first, "rw-2");
}

TEST_F(RequestLoop, ADownloadThatNeverAnswersFailsAtTheTimeOutAndIsRetried) {
    config.AdsDownloadTimeout = 12;
    config.Android->InterstitialId = "";
    config.Android->BannerlId = "";
    network.loadSeconds = 1000;
    start();
    auto loads = watchLoads({kRewarded}, 12 + 3 + 1, 0.05);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_NEAR(loads[1].second - loads[0].second, 12 + 3, 0.2);
    auto fails = calls("ADS_REWARD_LOADFAIL");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0].params["error"], "timeout");
}

// A saved download time-out counts only above 30 s; otherwise the configured one holds.
struct TimeoutCase {
    int saved;
    double limit;
};

class SavedTimeout : public RequestLoop, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(SavedTimeout, DecidesTheDownloadLimitOnlyAbove30Seconds) {
    config.AdsDownloadTimeout = 12;
    config.Android->InterstitialId = "";
    config.Android->BannerlId = "";
    network.loadSeconds = 1000;
    beforeStart = [](AdsManager& m) {
        m.SetData("");
        m.SetAdsDownloadTimeout(GetParam().saved);
    };
    start();
    ASSERT_TRUE(until([&] { return sdk->loadRequests(kRewarded) == 1; }, 2, 0.05));
    const double began = now();
    ASSERT_TRUE(until([&] { return !calls("ADS_REWARD_LOADFAIL").empty(); }, GetParam().limit + 1, 0.05));
    EXPECT_NEAR(now() - began, GetParam().limit, 0.15);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedTimeout,
                         ::testing::Values(TimeoutCase{-1, 12}, TimeoutCase{20, 12}, TimeoutCase{30, 12},
                                           TimeoutCase{31, 31}, TimeoutCase{45, 45}));

// With one loop for every type, a failing rewarded unit holds back the other types by the
// retry waits; with a loop per type the others start 1 s and 2 s later whatever happens.
class LoopMode : public RequestLoop, public ::testing::WithParamInterface<bool> {};

TEST_P(LoopMode, AFailingTypeDelaysTheOthersOnlyInTheSingleLoop) {
    const bool multiple = GetParam();
    config = OneOfEach(multiple);
    network.failingUnits = kRewarded;
    start();
    auto loads = watchLoads({kRewarded, kInterstitial, kBanner}, 12);
    auto first = [&](const char* unit) {
        for (auto& [u, t] : loads)
            if (u == unit) return t;
        return -1.0;
    };
    ASSERT_GE(first(kRewarded), 0);
    const double inter = first(kInterstitial) - first(kRewarded);
    const double banner = first(kBanner) - first(kRewarded);
    if (multiple) {
        EXPECT_NEAR(inter, 1, 2 * kFrame);
        EXPECT_NEAR(banner, 2, 2 * kFrame);
    } else {
        // Rewarded fails (1 s) and waits 3 s; the interstitial loads (1 s); the rewarded
        // fails again and waits 3 s (the success reset the waits); then the banner.
        EXPECT_NEAR(inter, 1 + 3, 4 * kFrame);
        EXPECT_NEAR(banner, 1 + 3 + 1 + 1 + 3, 8 * kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LoopMode, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "LoopPerType" : "SingleLoop"; });

TEST_F(RequestLoop, NothingLoadsWhileOfflineAndLoadingResumesWhenTheNetworkReturns) {
    bool online = false;
    Orvane::Utility::SetReachability([&] { return online; });
    start();
    seconds(5);
    EXPECT_EQ(sdk->loadRequests(), 0);
    online = true;
    seconds(3.5); // the cached check catches up within 3 s
    EXPECT_GE(sdk->loadRequests(kRewarded), 1);
}
