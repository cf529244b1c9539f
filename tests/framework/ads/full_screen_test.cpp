// Showing interstitials and rewarded ads: callbacks, time-outs, the reward's grace second.
#include "ads_fixture.h"
#include "engine/audio/audio_system.h"

using namespace ads_test;

class FullScreen : public AdsTest {
  protected:
    // With the engine set, each result is stamped with unscaled time, which keeps running when the
    // time scale is 0.
    Results results{.engine = &engine};
};

// A show that never displays reports failure after 7 s of real time and more than 90
// frames, whichever ends later, even while game time stands still.
class DisplayTimeout : public FullScreen, public ::testing::WithParamInterface<double> {};

// The two frame times make a different limit end last. At 60 frames a second, 7 s is 420 frames,
// so the seconds decide; at 4 frames a second, 91 frames take 22.75 s, so the frame count decides.
TEST_P(DisplayTimeout, AShowThatNeverDisplaysFailsAfterSevenSecondsAndNinetyFrames) {
    const double dt = GetParam();
    network.neverDisplayRate = 1;
    start();
    untilReady();
    engine.time().timeScale = 0;
    const double asked = now();
    const int64_t askedFrame = engine.time().frameCount;
    ASSERT_TRUE(ads->ShowRewardVideo(results.callback(), "win", "coin", "", false));
    EXPECT_TRUE(ads->IsFullscreenAdShowing());
    // The 40 s limit leaves room for the slow case's 22.75 s.
    ASSERT_TRUE(until([&] { return !results.got.empty(); }, 40, dt));
    EXPECT_EQ(results.got, std::vector<bool>{false});
    // Each of the fourteen half-second waits ends on a frame, so up to a frame late.
    const double waited = results.at[0] - asked;
    // At 60 frames a second the bounds come to about 6.98 and 7.25 s; at 4 frames a second, to
    // 22.5 and 23 s.
    EXPECT_GE(waited, std::max(7.0, 91 * dt) - dt);
    EXPECT_LE(waited, std::max(7.0 + 14 * dt, 91 * dt) + dt);
    EXPECT_GT(engine.time().frameCount - askedFrame, 90);
    EXPECT_FALSE(ads->IsFullscreenAdShowing());
    // The interstitial's guard is the same, and its continuation runs once.
    ASSERT_TRUE(until([&] { return ads->IsInterstitialAvailabie(""); }, 10, dt));
    ASSERT_TRUE(ads->ShowInterstitial(results.callback(), "lose", ""));
    // Longer than either guard, so a second call of the continuation would appear as a third
    // result.
    seconds(30, dt);
    EXPECT_EQ(results.got, (std::vector<bool>{false, false}));
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, DisplayTimeout, ::testing::Values(1.0 / 60.0, 0.25),
                         [](const auto& p) { return p.param < 0.1 ? "SixtyFps" : "FourFps"; });

// A rewarded ad that closes before its reward notice waits up to a second for it.
struct GraceCase {
    const char* name;
    float rewardDelay; // s after the countdown's end
    bool closeEarly;   // the player closes before the countdown ends
    bool rewarded;     // what the callback gets
    double wait;       // s from the close to the callback
};

class RewardGrace : public FullScreen, public ::testing::WithParamInterface<GraceCase> {};

// The wait runs from the close. A reward 0.5 s late ends it at 0.5 s with true; one 1.5 s late
// misses it, and the callback gets false at 1 s. Closing early earns no reward, so that case waits
// the whole second too.
TEST_P(RewardGrace, AClosedRewardedAdWaitsUpToOneSecondForALateReward) {
    const GraceCase& c = GetParam();
    network.rewardDelay = c.rewardDelay;
    start();
    untilReady();
    ASSERT_TRUE(ads->ShowRewardVideo(results.callback(), "win", "coin", "", false));
    if (c.closeEarly) {
        seconds(1);
        ASSERT_TRUE(sdk->closeAd());
    } else {
        // Left alone, the ad goes away by itself at the end of its countdown; the extra second is
        // slack.
        ASSERT_TRUE(until([&] { return sdk->testAd() == nullptr; }, network.rewardedSeconds + 1));
    }
    const double closed = now();
    // With no wait expected, the callback may already have run in the frame that removed the ad,
    // so these checks fit only the waiting cases.
    if (c.wait > 0) {
        EXPECT_TRUE(results.got.empty());
        EXPECT_TRUE(ads->IsFullscreenAdShowing()); // until the wait is over
    }
    ASSERT_TRUE(until([&] { return !results.got.empty(); }, 2));
    EXPECT_EQ(results.got, std::vector<bool>{c.rewarded});
    // Three frames, or 0.05 s, of slack for events that land on frame boundaries.
    EXPECT_NEAR(results.at[0] - closed, c.wait, 3 * kFrame);
    EXPECT_FALSE(ads->IsFullscreenAdShowing());
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), c.rewarded ? 1 : 0);
    EXPECT_EQ(calls("ADS_REWARD_SKIP").size(), c.rewarded ? 0u : 1u);
    // In RewardTooLate the reward falls due half a second after the callback; it must not cause a
    // second one.
    seconds(2);
    EXPECT_EQ(results.got.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardGrace,
                         ::testing::Values(GraceCase{"RewardBeforeClose", 0, false, true, 0},
                                           GraceCase{"RewardHalfASecondLate", 0.5f, false, true, 0.5},
                                           GraceCase{"RewardTooLate", 1.5f, false, false, 1.0},
                                           GraceCase{"ClosedEarly", 0, true, false, 1.0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FullScreen, TheSkippedRewardReportsTheImpressionsLocationAndType) {
    start();
    untilReady();
    ASSERT_TRUE(ads->ShowRewardVideo(results.callback(), "SkinPopup", "skin_id 4", "", false));
    seconds(0.5);
    sdk->closeAd();
    // The skip is reported only once the grace second has run out, so the test waits for the
    // callback before reading the events.
    ASSERT_TRUE(until([&] { return !results.got.empty(); }, 2));
    auto skip = calls("ADS_REWARD_SKIP");
    ASSERT_EQ(skip.size(), 1u);
    EXPECT_EQ(skip[0].params, eng::Json({{"location", "SkinPopup"}, {"type", "skin_id 4"}}));
}

// A rewarded request offline, or with nothing loaded and no interstitial standing in,
// shows nothing and never calls back.
struct NothingCase {
    const char* name;
    bool offline;
    // Only compared with 1: anything lower makes the rewarded unit fail, and the number itself is
    // not passed on.
    float fillRate;
    bool interstitialForReward;
    bool shows; // the interstitial stands in (contrast)
};

class NothingToShow : public FullScreen, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingToShow, ARewardedRequestWithoutAnAdNeverCallsBack) {
    const NothingCase& c = GetParam();
    network.failingUnits = c.fillRate < 1 ? kRewarded : "";
    interstitialForReward = c.interstitialForReward;
    start();
    ASSERT_TRUE(until([&] { return ads->Adapter() && ads->IsInterstitialAvailabie(""); }, 10));
    // Cut off only after loading, so the refusal comes from being offline and not from a lack of
    // ads.
    if (c.offline) Orvane::Utility::SetReachability([] { return false; });
    EXPECT_EQ(ads->IsRewardAvailable("win", "", false), c.shows);
    EXPECT_EQ(ads->ShowRewardVideo(results.callback(), "win", "coin", "", false), c.shows);
    // Outlasts the seven-second display guard, so a late callback would be seen.
    seconds(10);
    if (c.shows) {
        EXPECT_EQ(results.got, std::vector<bool>{true}); // the interstitial closed
        EXPECT_EQ(calls("ADS_REWARD_INTERSTITIAL_IMPRESSION").size(), 1u);
    } else {
        EXPECT_TRUE(results.got.empty());
        EXPECT_TRUE(calls("ADS_REWARD_IMPRESSION").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingToShow,
                         ::testing::Values(NothingCase{"Offline", true, 1, false, false},
                                           NothingCase{"OfflineWithStandIn", true, 1, true, false},
                                           NothingCase{"NothingLoaded", false, 0, false, false},
                                           NothingCase{"InterstitialStandsIn", false, 0, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The interstitial's continuation runs exactly once, whatever happens.
enum class InterCase {
    Offline,
    NothingLoaded,
    AdsRemoved,
    ClosesNormally,
    DisplayFails,
    NeverDisplays,
    // A rewarded video already holds the screen.
    AnotherAdUp
};

class InterstitialOnce : public FullScreen, public ::testing::WithParamInterface<InterCase> {};

// An accepted request answers later, a refused one inside the call. Accepted does not mean
// displayed: DisplayFails and NeverDisplays return true and then call back with false.
TEST_P(InterstitialOnce, TheCallbackRunsExactlyOnce) {
    const InterCase c = GetParam();
    if (c == InterCase::NothingLoaded) network.failingUnits = kInterstitial;
    if (c == InterCase::DisplayFails) network.displayFailRate = 1;
    if (c == InterCase::NeverDisplays) network.neverDisplayRate = 1;
    start();
    // Waits on the rewarded unit because in NothingLoaded the interstitial never becomes
    // available; the two seconds after it give the interstitial time to load and be offered.
    ASSERT_TRUE(until([&] { return ads->Adapter() && ads->IsRewardAvailable("", "", true); }, 10));
    seconds(2);
    if (c == InterCase::Offline) Orvane::Utility::SetReachability([] { return false; });
    if (c == InterCase::AdsRemoved) ads->PurchaseRemoveAds();
    // Keeps the rewarded video's answer apart from the interstitial's, so each can be counted
    // alone.
    Results other{.engine = &engine};
    if (c == InterCase::AnotherAdUp) {
        ASSERT_TRUE(ads->ShowRewardVideo(other.callback(), "win", "coin", "", false));
    }
    const bool accepted = ads->ShowInterstitial(results.callback(), "win", "");
    const bool shows =
        c == InterCase::ClosesNormally || c == InterCase::DisplayFails || c == InterCase::NeverDisplays;
    EXPECT_EQ(accepted, shows);
    // No frame has run since the request, so a result here came from within ShowInterstitial.
    EXPECT_EQ(results.got.size(), shows ? 0u : 1u); // at once when nothing shows
    // NeverDisplays is the slowest case, at about 7 s; the rest of the time would expose a second
    // call.
    seconds(12);
    EXPECT_EQ(results.got, std::vector<bool>{c == InterCase::ClosesNormally});
    if (c == InterCase::AnotherAdUp) {
        EXPECT_EQ(other.got, std::vector<bool>{true});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialOnce,
                         ::testing::Values(InterCase::Offline, InterCase::NothingLoaded,
                                           InterCase::AdsRemoved, InterCase::ClosesNormally,
                                           InterCase::DisplayFails, InterCase::NeverDisplays,
                                           InterCase::AnotherAdUp));

TEST_F(FullScreen, ASecondInterstitialComesOnlyFromAnotherUnitOfferedForASecond) {
    config.Android->InterstitialId = "in-1;in-2";
    network.interstitialSeconds = 0.5f;
    start();
    ASSERT_TRUE(until([&] { return ads->Adapter() && sdk->isInterstitialReady("in-2"); }, 10));
    // Covers the second in-2 must wait after loading before it is offered.
    seconds(1.1);
    ASSERT_TRUE(ads->ShowInterstitial(results.callback(), "win", ""));
    ASSERT_TRUE(until([&] { return !results.got.empty(); }, 2));
    // in-1 was shown; in-2 has been loaded for over a second.
    EXPECT_TRUE(ads->ShowInterstitial(results.callback(), "win", ""));
    ASSERT_TRUE(until([&] { return results.got.size() == 2; }, 2));
    // Both shown: nothing until one has loaded again and waited its second.
    EXPECT_FALSE(ads->ShowInterstitial(results.callback(), "win", ""));
    EXPECT_EQ(results.got, (std::vector<bool>{true, true, false}));
}

TEST_F(FullScreen, TheGameIsSilentWhileAFullScreenAdIsUp) {
    eng::AudioSystem audio(engine, {.backend = eng::AudioBackend::Null});
    eng::AudioMixer& mixer = audio.mixer();
    // A level other than 0 dB shows that the earlier volume is restored, not just a default.
    mixer.setVolume(mixer.master(), -6);
    start();
    untilReady();
    ASSERT_TRUE(ads->ShowRewardVideo(results.callback(), "win", "coin", "", false));
    // The ad needs a frame to come up before the mixer is checked.
    frame();
    EXPECT_EQ(mixer.volume(mixer.master()), eng::kSilentDb);
    ASSERT_TRUE(until([&] { return !results.got.empty(); }, 5));
    EXPECT_EQ(mixer.volume(mixer.master()), -6);
    // The audio system is local to this test and is destroyed before the fixture's members, so the
    // adapter is switched off and the network dropped while the mixer still exists.
    ads->Adapter()->object()->setActive(false); // nothing is left silenced when the adapter goes
    sdk.reset();
}

TEST_F(FullScreen, ClicksAndRevenueAreReportedWithTheRewardedContext) {
    start();
    untilReady();
    ASSERT_TRUE(ads->IsRewardAvailable("lose", "", false));
    ASSERT_TRUE(ads->ShowRewardVideo(results.callback(), "lose", "revive", "", false));
    // Gives the ad a frame to display, so that there is something to click.
    frame();
    ASSERT_TRUE(sdk->clickAd());
    auto click = calls("ADS_REWARD_CLICK");
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(click[0].params, eng::Json({{"location", "lose"}, {"type", "revive"}}));
    auto revenue = calls("ADS_REWARDEDVIDEO_ADVALUE");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].params,
              eng::Json({{"value", network.revenue}, {"network", network.networkName}, {"currency", "USD"}}));
    // The first request recorded is the one for "lose", so the polling in untilReady, which passes
    // true as its last argument, left no request events.
    EXPECT_EQ(calls("ADS_REWARD_REQUEST").at(0).params, eng::Json({{"location", "lose"}}));
}
