/*
 * Runs the remote configuration service on a fake cloud and a clock the test sets, and checks when
 * it fetches and where the fetched values end up. A test fills the cloud with values or an
 * outcome, moves the clock and calls resume(), which sends a pause and resume notice and then
 * delivers the answers frame by frame. The results are read from static fields of
 * GameRemoteConfig, the store, the other managers and the global call record. Much of this state
 * is static, so the fixture resets it before and after each test. The last test drives the cloud's
 * dependency check alone, without an engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/log_capture.h"
#include "data/remote/game_remote_config.h"
#include "data/store/memory_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/ads/ads_manager.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/cloud/cloud_service_instance.h"
#include "framework/cloud/remote_config_service.h"
#include "framework/core/application_pause.h"
#include "framework/core/call_record.h"
#include "framework/core/main_thread_dispatcher.h"
#include "framework/core/player_prefs.h"
#include "framework/core/utility.h"
#include "framework/support/fake_cloud.h"

using Orvane::Analytics::TrackingManager;
using Orvane::CloudService::CloudServiceInstance;
using Orvane::CloudService::RemoteConfigService;
using platform::FetchFailureReason;
using platform::LastFetchStatus;

namespace {

constexpr double kStart = 63'900'000'000.0; // a fixed framework-clock time (seconds)
constexpr double kHour = 3600;

// The remote configuration service (the game's subclass) with a tracking manager, an ads
// manager and the dispatcher, on a fake cloud and a clock the test moves.
class RemoteRun : public testing::Test {
  protected:
    // Static state is cleared first, and the preferences and the clock are put in place before the
    // scene is built, so the components never start on leftovers or on the real time.
    void SetUp() override {
        Orvane::Utility::Reset();
        CloudServiceInstance::Reset();
        Orvane::MainThreadDispatcher::Clear();
        GameRemoteConfig::ResetToDefaults();
        Orvane::PlayerPrefs::SetStore(&prefs);
        Orvane::Utility::SetClockSource([this] { return now; });
        // The scene builder goes into a global registry that outlives this fixture. It therefore
        // holds a plain pointer to this test's store, which is good only while the test runs, and
        // SetUp adds a new builder each time.
        MemoryStore* s = &store;
        eng::SceneRegistry::global().add("RemoteTest", 1, [s](eng::Scene& scene) {
            scene.create("MainThreadDispatcher")->add<Orvane::MainThreadDispatcher>();
            scene.create("TrackingManager")->add<TrackingManager>();
            scene.create("AdsManager")->add<Orvane::Ads::AdsManager>();
            scene.create("RemoteConfigService")->add<GameRemoteConfig>(s);
        });
        engine = std::make_unique<eng::Engine>();
        engine->scenes().setResident(engine->scenes().loadImmediate("RemoteTest"));
        // The fetch made at start is answered here, so each test begins with one fetch counted and
        // the cooldown running from kStart.
        settle();
    }
    void TearDown() override {
        // The engine goes first, so its components are destroyed while the preferences and the
        // clock source they may use are still set.
        engine.reset();
        Orvane::PlayerPrefs::SetStore(nullptr);
        CloudServiceInstance::Reset();
        Orvane::Utility::Reset();
        GameRemoteConfig::ResetToDefaults();
    }
    // Frames with every cloud answer delivered, until nothing is left to answer.
    void settle() {
        // Delivering before the tick lets work that an answer queues for the main thread run in
        // the same round. Several rounds are needed because one answer can lead to another
        // request.
        for (int i = 0; i < 12; ++i) {
            cloud.deliver();
            engine->tick(1.0 / 60.0);
        }
    }
    RemoteConfigService& service() { return *RemoteConfigService::Find(); }
    void resume() {
        Orvane::ApplicationPause::Notify(true);
        Orvane::ApplicationPause::Notify(false);
        settle();
    }
    // Reads the reasons of the failure events recorded from sequence number `since` on. A test
    // that wants only its own events moves `since` forward first.
    std::vector<std::string> failReasons() {
        std::vector<std::string> out;
        for (const auto& c : Orvane::CallRecord::global().since(since))
            if (c.name == "REMOTE_CONFIG_FAIL") out.push_back(c.params.value("reason", ""));
        return out;
    }

    double now = kStart;
    eng::Prefs prefs{":memory:"};
    MemoryStore store;
    testing_support::FakeCloud cloud;
    std::unique_ptr<eng::Engine> engine;
    // Taken when the fixture is constructed, before SetUp, so events of the first fetch are
    // included unless a test moves it.
    uint64_t since = Orvane::CallRecord::global().nextSeq();
};

} // namespace

TEST_F(RemoteRun, TheFirstStartFetchesAtOnceAndAppliesOnlyWhatTheServerSent) {
    // SetUp fetched once with the fake's default success and no values.
    EXPECT_EQ(cloud.fetches, 1);
    EXPECT_TRUE(service().mLoadSuccess);
    EXPECT_EQ(service().mLastLoadTime, kStart);
    cloud.defaults = {{"use_inter_ads", "false"}}; // a default only: never applied
    cloud.serverValues = {
        {"mode_sort", "glass;3"}, {"ads_interstitial_for_reward", "true"}, {"ads_download_timeout", "45"}};
    // Exactly the cooldown of 43200 s after the load at kStart, so this also shows that the gate
    // opens at the limit itself and not just past it.
    now += 12 * kHour;
    resume();
    EXPECT_EQ(cloud.fetches, 2);
    // The value stays true although the cloud's default says false, and the next line shows that
    // the default is not written to the store either.
    EXPECT_TRUE(GameRemoteConfig::UseInterAds);
    EXPECT_FALSE(store.hasKey("use_inter_ads"));
    EXPECT_EQ(GameRemoteConfig::ModeSort, "glass;3");
    EXPECT_EQ(store.getString("mode_sort", ""), "glass;3");
    // The ads values travel on from the configuration to the ads manager, one into its save data
    // and one into its download timeout.
    EXPECT_TRUE(Orvane::Ads::AdsManager::Find()->mSaveData->UseInterstitialForReward);
    EXPECT_EQ(Orvane::Ads::AdsManager::Find()->GetAdsDownloadTimeout(), 45);
}

TEST_F(RemoteRun, ResumingTwiceWithinTwelveHoursAfterASuccessFetchesNoMore) {
    now += 1 * kHour;
    resume();
    // Eleven hours after the first load. The resume at one hour must not have restarted or
    // shortened the wait.
    now += 10 * kHour;
    resume();
    EXPECT_EQ(cloud.fetches, 1);
    now += 1 * kHour; // twelve hours after the activation
    resume();
    EXPECT_EQ(cloud.fetches, 2);
}

TEST_F(RemoteRun, EachFetchOutcomeSetsWhenTheNextFetchMayStart) {
    // A throttle end is given in Unix seconds while the service's clock counts from year one, so
    // the epoch offset is taken off to express kStart in the cloud's terms.
    const double unixNow = kStart - Orvane::Utility::kUnixEpochSeconds;
    struct Case {
        const char* name;
        platform::FetchInfo info;
        const char* failReason;  // nullptr: no failure event
        // The service keeps one time and fetches again once 43200 s have passed since it, so a
        // shorter wait is made by dating the load back. An error gives 300 - 43200 = -42900, which
        // opens the gate 300 s from now. Pending stores now + 300 instead, so its gate opens after
        // 43500 s.
        double lastLoadTime;     // expected, relative to now
        // A negative value means the gate is open at once and there is no closed period to test,
        // as when the throttle end has already passed.
        double stillClosedAfter; // seconds after which a resume still does not fetch
        double openAfter;        // seconds after which a resume fetches
    } cases[] = {
        {"throttled",
         {LastFetchStatus::Failure, FetchFailureReason::Throttled, unixNow + 600},
         "Throttled",
         600 - 43200,
         590,
         600},
        {"throttle end in the past",
         {LastFetchStatus::Failure, FetchFailureReason::Throttled, unixNow - 600},
         "Throttled",
         -600 - 43200,
         -1,
         0},
        {"error", {LastFetchStatus::Failure, FetchFailureReason::Error, 0}, "Error", 300 - 43200, 290, 300},
        {"pending",
         {LastFetchStatus::Pending, FetchFailureReason::Error, 0},
         nullptr,
         300,
         43200 + 290,
         43200 + 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to a clean cooldown, then one fetch with this outcome.
        service().mLastLoadTime = -999999999;
        // The outcome is set before the resume because the fetch that the resume starts is
        // answered inside settle().
        cloud.nextFetch = c.info;
        since = Orvane::CallRecord::global().nextSeq();
        const int before = cloud.fetches;
        resume();
        ASSERT_EQ(cloud.fetches, before + 1);
        EXPECT_FALSE(service().mIsLoading);
        EXPECT_DOUBLE_EQ(service().mLastLoadTime - now, c.lastLoadTime);
        EXPECT_EQ(failReasons(),
                  c.failReason ? std::vector<std::string>{c.failReason} : std::vector<std::string>{});
        // The probing fetches below should succeed, so that they add no failure of their own.
        cloud.nextFetch = {LastFetchStatus::Success, FetchFailureReason::Error, 0};
        const double at = now;
        if (c.stillClosedAfter >= 0) {
            now = at + c.stillClosedAfter;
            resume();
            EXPECT_EQ(cloud.fetches, before + 1);
        }
        now = at + c.openAfter;
        resume();
        EXPECT_EQ(cloud.fetches, before + 2);
        // unixNow was worked out from kStart, so the clock must be back there or the next case's
        // throttle end would be off.
        now = at;
    }
}

TEST_F(RemoteRun, AnInvalidFetchReportsItAndLeavesTheCooldownAsItWas) {
    // The last load lies 43205 s back, 5 s beyond the cooldown, so the resume does fetch. The odd
    // value also makes any later change to it visible.
    service().mLastLoadTime = kStart - 43200 - 5;
    cloud.nextFetch = {LastFetchStatus::Failure, FetchFailureReason::Invalid, 0};
    resume();
    EXPECT_EQ(failReasons(), std::vector<std::string>{"Invalid"});
    EXPECT_EQ(service().mLastLoadTime, kStart - 43200 - 5);
}

TEST_F(RemoteRun, AFractionalBackToMainIsUsedAsFetchedAndStoredAsItsWholePart) {
    cloud.serverValues = {{"back_to_main", "2.7"}, {"no_menu", "false"}};
    now += 13 * kHour;
    resume();
    EXPECT_EQ(GameRemoteConfig::BackToMain, 2.7);
    EXPECT_FALSE(GameRemoteConfig::NoMenu);
    // The store keeps this key as an integer, so 2.7 is cut to 2, and the boolean no_menu is kept
    // as 0.
    EXPECT_EQ(store.getInt("back_to_main", 0), 2);
    EXPECT_EQ(store.getInt("no_menu", 1), 0);
    // The next start restores the whole part.
    GameRemoteConfig::LoadSave(store);
    EXPECT_EQ(GameRemoteConfig::BackToMain, 2);
}

TEST_F(RemoteRun, CustomRulesArriveThroughTheirRemoteKey) {
    cloud.serverValues = {
        {"af_custom_event_v2",
         R"([{"eventName":"END","paramName":"","paramValue":"","comparisonMethod":"","appsflyerEventName":"af_end"}])"}};
    now += 13 * kHour;
    resume();
    // The rule list arrives as JSON text under one key and ends up in the tracking manager, keyed
    // by the rule's eventName.
    ASSERT_EQ(TrackingManager::Find()->attributionCustomEventList.count("END"), 1u);
}

TEST(CloudInstance, AFailedCheckKeepsTheWaitingCallbacksForTheNextCheck) {
    CloudServiceInstance::Reset();
    testing_support::FakeCloud cloud;
    cloud.dependency = platform::DependencyStatus::UnavailableUpdating;
    int ready = 0;
    LogCapture log;
    CloudServiceInstance::ChecAndTryInit([&] { ++ready; });
    CloudServiceInstance::ChecAndTryInit([&] { ++ready; }); // joins the running check
    // Two callers but a single queued check: the second call only adds its callback to those
    // waiting.
    EXPECT_EQ(cloud.queued(), 1u);
    cloud.deliver();
    EXPECT_EQ(ready, 0);
    EXPECT_TRUE(log.contains("UnavailableUpdating"));
    // The flag has to drop after a failure, since a call made during a running check joins it
    // instead of starting another.
    EXPECT_FALSE(CloudServiceInstance::sIsInitializing);
    cloud.dependency = platform::DependencyStatus::Available;
    // A null callback adds nobody to the waiting list but still starts a check, so the count of 2
    // below comes from the two callbacks kept since the failed one.
    CloudServiceInstance::ChecAndTryInit(nullptr);
    cloud.deliver();
    EXPECT_EQ(ready, 2);
    CloudServiceInstance::ChecAndTryInit([&] { ++ready; }); // ready: at once
    EXPECT_EQ(ready, 3);
    CloudServiceInstance::Reset();
}
