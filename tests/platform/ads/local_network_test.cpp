// The local ad network on its own: settings, fill draws, and what a player does to its ads.
#include <gtest/gtest.h>

#include "data/log_capture.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "platform/ads/local_mediation_sdk.h"

using namespace platform::ads;

namespace {

// Writes each callback down as one line of text, so a test can compare the order of events as well
// as their content.
struct Recorder : MediationListener {
    std::vector<std::string> notices;
    void onAdLoaded(AdFormat, const std::string& u) override { notices.push_back("loaded " + u); }
    void onAdLoadFailed(AdFormat, const std::string& u, ErrorCode c) override {
        notices.push_back("failed " + u + " " + ErrorCodeName(c));
    }
    void onAdDisplayed(AdFormat, const std::string& u) override { notices.push_back("displayed " + u); }
    void onAdHidden(AdFormat, const std::string& u) override { notices.push_back("hidden " + u); }
    void onAdClicked(AdFormat, const std::string& u) override { notices.push_back("clicked " + u); }
    void onRewardReceived(const std::string& u) override { notices.push_back("reward " + u); }
};

} // namespace

TEST(LocalNetworkSettings, BadValuesAreReportedAndReplaced) {
    eng::Settings s;
    LocalAdNetworkDef::RegisterSettings(s);
    ASSERT_TRUE(s.loadText(
        R"({"ads_local_fill_rate":1.5,"ads_local_error_code":"Gremlins","ads_local_load_seconds":-2,)"
        R"("ads_local_reward_seconds":5,"ads_local_failing_units":"a;b"})",
        "test"));
    // The capture has to exist before FromSettings() runs, since the warnings are logged while the
    // values are read.
    LogCapture log;
    const LocalAdNetworkDef d = LocalAdNetworkDef::FromSettings(s);
    // Numbers out of range go to the nearest limit, 1.5 to 1 and -2 to 0, and an unknown error
    // name becomes NoFill. The valid settings in the same text pass through unchanged.
    EXPECT_EQ(d.fillRate, 1);
    EXPECT_EQ(d.errorCode, ErrorCode::NoFill);
    EXPECT_EQ(d.loadSeconds, 0);
    EXPECT_EQ(d.rewardedSeconds, 5);
    EXPECT_EQ(d.failingUnits, "a;b");
    EXPECT_TRUE(log.contains("ads_local_fill_rate"));
    EXPECT_TRUE(log.contains("Gremlins"));
    EXPECT_TRUE(log.contains("ads_local_load_seconds"));
}

TEST(LocalNetwork, FillsByTheRunsRandomNumbersSoASeedRepeatsTheRun) {
    auto outcomes = [](uint64_t seed) {
        // The fill draws come from the global generator, so it is seeded anew for each run;
        // otherwise the second run would carry on from where the first one stopped.
        eng::Random::global().seed(seed);
        eng::Engine engine;
        LocalMediationSdk sdk(engine, {.loadSeconds = 0, .fillRate = 0.5f});
        Recorder r;
        sdk.setListener(&r);
        for (int i = 0; i < 16; ++i) {
            sdk.loadInterstitial("u" + std::to_string(i));
            // A load reports from the engine's tick, not from the call itself, so each request is
            // given a frame.
            engine.tick(1.0 / 60);
        }
        return r.notices;
    };
    const auto a = outcomes(3);
    EXPECT_EQ(a, outcomes(3));
    EXPECT_NE(a, outcomes(4));
    // At a fill rate of 0.5 both results must turn up, or equal runs would prove nothing about the
    // draws.
    EXPECT_NE(std::count_if(a.begin(), a.end(), [](auto& n) { return n.starts_with("failed"); }), 0);
    EXPECT_NE(std::count_if(a.begin(), a.end(), [](auto& n) { return n.starts_with("loaded"); }), 0);
}

TEST(LocalNetwork, ARewardedAdPaysAtTheEndOfItsCountdownAndAnEarlyCloseDoesNot) {
    eng::Engine engine;
    eng::SceneRegistry::global().add("NetworkTest", 1, [](eng::Scene&) {});
    // The ad's object is built in the resident scene, where the test looks for TestAd below, so
    // one must be set before an ad is shown.
    engine.scenes().setResident(engine.scenes().loadImmediate("NetworkTest"));
    LocalMediationSdk sdk(engine, {.loadSeconds = 0, .rewardedSeconds = 1});
    Recorder r;
    sdk.setListener(&r);
    auto run = [&](double s) {
        // Adding 0.5 rounds to the nearest frame, so a product such as 0.6 * 60 that lands just
        // under 36 does not lose one.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
            engine.tick(1.0 / 60);
    };
    sdk.loadRewardedAd("rw");
    run(0.1);
    ASSERT_TRUE(sdk.isRewardedAdReady("rw"));
    sdk.showRewardedAd("rw");
    // Showing uses up the loaded ad; another show needs another load.
    EXPECT_FALSE(sdk.isRewardedAdReady("rw"));
    ASSERT_NE(engine.scenes().resident()->findRoot("TestAd"), nullptr);
    run(0.5);
    // A click halfway does not end the countdown. The 0.6 s that follow bring it to 1.1 s, past
    // the 1 s end, and the reward is reported before the ad is hidden.
    EXPECT_TRUE(sdk.clickAd());
    run(0.6);
    EXPECT_EQ(r.notices, (std::vector<std::string>{"loaded rw", "displayed rw", "clicked rw", "reward rw",
                                                   "hidden rw"}));
    EXPECT_EQ(sdk.testAd(), nullptr);

    r.notices.clear();
    sdk.loadRewardedAd("rw");
    run(0.1);
    sdk.showRewardedAd("rw");
    run(0.5);
    EXPECT_TRUE(sdk.closeAd());
    // Runs far past the moment the countdown would have ended, so a reward paid late would show up
    // in the notices.
    run(2);
    EXPECT_EQ(r.notices, (std::vector<std::string>{"loaded rw", "displayed rw", "hidden rw"}));
}
