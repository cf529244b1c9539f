/*
 * Runs the tracking manager in a small engine with a fake cloud and fake attribution, and reads
 * what it sent from the global call record. Events tracked before the cloud has answered wait in a
 * stored queue and are replayed in order once tracking is ready; later ones go straight out. The
 * settings, the preference store and the cloud instance are global too, so runs must follow one
 * another and never overlap. A killed run is imitated by copying its stored keys before it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/ads/ads_manager.h"
#include "framework/analytics/attribution_analytics.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/cloud/cloud_service_instance.h"
#include "framework/core/application_pause.h"
#include "framework/core/call_record.h"
#include "framework/core/player_prefs.h"
#include "framework/core/utility.h"
#include "framework/support/fake_attribution.h"
#include "framework/support/fake_cloud.h"

using eng::Json;
using Orvane::CallRecord;
using Orvane::PlayerPrefs;
using Orvane::Ads::AdsType;
using Orvane::Analytics::EventParams;
using Orvane::Analytics::TrackingManager;
using Orvane::CloudService::CloudServiceInstance;

namespace {

// One recorded call, where kind tells which sink got it: analytics or attribution.
struct Delivered {
    std::string kind, name;
    Json params;
};

// One run of the tracking manager on a store that outlives it (a kill is a run whose
// store is copied before it ends).
class TrackingRun {
  public:
    // The order matters: the store, the settings and the scene have to be in place before the
    // engine loads the scene that creates the manager. The two fakes are members, so they exist
    // before this body runs. An empty attributionKey gives a run without a key.
    explicit TrackingRun(eng::Prefs& prefs, const std::string& attributionKey = "abcdefghijklmnopqrstu") {
        Orvane::Utility::Reset();
        CloudServiceInstance::Reset();
        PlayerPrefs::SetStore(&prefs);
        TrackingManager::RegisterSettings(eng::Settings::global());
        eng::Settings::global().loadText(Json{{"attribution_dev_key", attributionKey}}.dump(), "test");
        eng::SceneRegistry::global().add(
            "TrackTest", 1, [](eng::Scene& s) { s.create("TrackingManager")->add<TrackingManager>(); });
        engine = std::make_unique<eng::Engine>();
        engine->scenes().setResident(engine->scenes().loadImmediate("TrackTest"));
        // Taken before the first frame, so that what the manager sends while starting is counted
        // and the calls of earlier tests are not.
        since = CallRecord::global().nextSeq();
        frame(); // starts the manager
    }
    // The engine goes first, while the store and the cloud instance that the manager uses are
    // still set. The store belongs to the test, so the global pointer to it is cleared before the
    // test can destroy it.
    ~TrackingRun() {
        engine.reset();
        eng::Settings::global().clearOverrides();
        PlayerPrefs::SetStore(nullptr);
        CloudServiceInstance::Reset();
    }
    TrackingManager& tm() { return *TrackingManager::Find(); }
    void frame() { engine->tick(1.0 / 60.0); }
    // Lets the cloud answer until tracking is ready.
    void ready() {
        // Answers and frames alternate for at most ten rounds, so a run that never gets ready
        // fails instead of hanging.
        for (int i = 0; i < 10 && !tm().IsTrackingReady; ++i) {
            cloud.deliver();
            frame();
        }
        // ASSERT needs a function returning void, and a failure leaves only this helper, not the
        // test that called it.
        ASSERT_TRUE(tm().IsTrackingReady);
    }
    std::vector<Delivered> delivered() const {
        std::vector<Delivered> out;
        // Both sinks stay in one list in the order of the calls, which the tests rely on when they
        // index it.
        for (const auto& c : CallRecord::global().since(since))
            if (c.kind == "analytics" || c.kind == "attribution") out.push_back({c.kind, c.name, c.params});
        return out;
    }

    // Declared before the engine, so both fakes are destroyed after it.
    testing_support::FakeCloud cloud;
    testing_support::FakeAttribution attribution;
    std::unique_ptr<eng::Engine> engine;
    // Sequence number in the call record from which this run's calls are read.
    uint64_t since = 0;
};

// What a killed run leaves behind: the store as it was at that moment.
void copyTrackingKeys(eng::Prefs& from, eng::Prefs& to) {
    // Each key keeps its kind, and a text that was never stored stays absent in the copy.
    for (const char* key : {TrackingManager::OFFLINE_EVENT_SAVE, TrackingManager::kFirstLaunchKey}) {
        if (from.kindOf(key) == eng::Prefs::Kind::Int)
            to.setInt(key, from.getInt(key));
        else if (from.hasKey(key))
            to.setString(key, from.getString(key));
    }
}

// Keeps the order of the calls within the one sink asked for.
std::vector<std::string> names(const std::vector<Delivered>& d, const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& e : d)
        if (e.kind == kind) out.push_back(e.name);
    return out;
}

} // namespace

TEST(Tracking, EventsBeforeTheIdentifierAreReplayedInOrderWithIdentifiersAddedAtReplay) {
    eng::Prefs prefs(":memory:");
    TrackingRun run(prefs);
    // Three calls in different forms, mixed on purpose: the replay has to keep their order and
    // still send the limited one elsewhere.
    run.tm().TrackEvent("PLAY", {{"mode", "RedLightGreenLight"}, {"stage", 2}});
    run.tm().TrackLimitedEvent("af_level", {{"level", 2}});
    run.tm().TrackEvent("END", "result", std::string("win"));
    // Queued as given: no identifier yet.
    ASSERT_EQ(run.tm().offlineEventData.events.size(), 4u); // FIRST_LAUNCH first
    // Index 1 is PLAY, behind FIRST_LAUNCH. Only the caller's two names are stored, so the
    // identifiers seen later must have been added at replay.
    EXPECT_EQ(run.tm().offlineEventData.events[1].pName, (std::vector<std::string>{"mode", "stage"}));
    EXPECT_TRUE(run.delivered().empty());

    run.ready();
    const auto d = run.delivered();
    EXPECT_EQ(names(d, "analytics"), (std::vector<std::string>{"FIRST_LAUNCH", "PLAY", "END"}));
    // The limited one reached the attribution sink only, without identifiers.
    EXPECT_EQ(names(d, "attribution"), std::vector<std::string>{"af_level"});
    // Attribution values are texts, so the number 2 arrives as "2".
    EXPECT_EQ(run.attribution.events.at(0).second, (platform::AttributionValues{{"level", "2"}}));
    const Json play = d[1].params;
    EXPECT_EQ(play, Json({{"mode", "RedLightGreenLight"},
                          {"stage", 2},
                          {"appsflyer_id", "device-9"},
                          {"af_firebase_id", "install-1"}}));
    EXPECT_TRUE(run.tm().offlineEventData.events.empty());
    // The default x would come back if the key were missing, so this tells a cleared entry from an
    // absent one.
    EXPECT_EQ(prefs.getString(TrackingManager::OFFLINE_EVENT_SAVE, "x"), "");
    // Once ready, events go straight through.
    run.tm().TrackEvent("MENU", {{"name", "HomeMenu"}, {"time", 1.5f}});
    EXPECT_EQ(run.delivered().back().params["time"], 1.5);
    EXPECT_EQ(run.cloud.logged.back(), "MENU");
}

TEST(Tracking, FirstLaunchIsSentOncePerInstallAlsoWhenARunIsKilledBeforeTheIdentifier) {
    // Each store is what the previous run left at its kill; copying before the run ends keeps
    // anything written during shutdown out of it.
    eng::Prefs first(":memory:"), second(":memory:"), third(":memory:");
    {
        TrackingRun run(first);
        // Has to be set before deliver(), which hands out the answer.
        run.cloud.dependency = platform::DependencyStatus::UnavailableOther; // the identifier never comes
        run.cloud.deliver();
        run.frame();
        EXPECT_FALSE(run.tm().IsTrackingReady);
        // The flag is set although the event is only queued. Flag and queue must both be in the
        // store: the flag alone would lose the event, the queue alone would send it twice.
        EXPECT_EQ(first.getInt(TrackingManager::kFirstLaunchKey), 1);
        copyTrackingKeys(first, second); // killed here: no pause notice, no clean exit
    }
    {
        TrackingRun run(second);
        EXPECT_EQ(run.tm().offlineEventData.events.size(), 1u); // the stored one, not a second
        run.ready();
        EXPECT_EQ(names(run.delivered(), "analytics"), std::vector<std::string>{"FIRST_LAUNCH"});
        // No pause notice comes between replay and copy, so the emptied queue must already be
        // stored, or the third run would send the event again.
        copyTrackingKeys(second, third); // killed right after the replay
    }
    {
        TrackingRun run(third);
        run.ready();
        EXPECT_TRUE(names(run.delivered(), "analytics").empty());
    }
}

TEST(Tracking, APauseNoticeSavesAChangedQueueThatTheNextRunReplays) {
    eng::Prefs first(":memory:"), second(":memory:");
    {
        TrackingRun run(first);
        run.tm().TrackEvent("PLAY", {{"stage", 1.5f}});
        // The copy follows the notice directly, so PLAY can only have reached the store through
        // it.
        Orvane::ApplicationPause::Notify(true);
        copyTrackingKeys(first, second);
    }
    // Starts after the block above has destroyed the first run, since both use the same globals.
    TrackingRun run(second);
    run.ready();
    const auto d = run.delivered();
    ASSERT_EQ(names(d, "analytics"), (std::vector<std::string>{"FIRST_LAUNCH", "PLAY"}));
    // The float has been through the stored text and back.
    EXPECT_EQ(d[1].params["stage"], 1.5);
}

TEST(Tracking, CustomRulesDeriveAttributionEventsFromTheCallersParameters) {
    eng::Prefs prefs(":memory:");
    TrackingRun run(prefs);
    run.ready();
    // The last rule asks for af_firebase_id, which the manager adds itself. It never fires,
    // because rules see only what the caller passed.
    run.tm().UpdateCustomRuleData(R"([
        {"eventName":"END","paramName":"stage","paramValue":"10;20","comparisonMethod":"><","appsflyerEventName":"af_mid_stage"},
        {"eventName":"END","paramName":"","paramValue":"","comparisonMethod":"","appsflyerEventName":"af_any_end"},
        {"eventName":"END","paramName":"af_firebase_id","paramValue":"","comparisonMethod":"","appsflyerEventName":"af_never"}])");
    // Leaves out the FIRST_LAUNCH sent by ready().
    const uint64_t before = CallRecord::global().nextSeq();
    run.tm().TrackEvent("END", {{"stage", 15}});
    run.tm().TrackEvent("END", {{"stage", 20}});
    std::vector<std::string> got;
    for (const auto& c : CallRecord::global().since(before))
        got.push_back(c.kind + ":" + c.name);
    // Derived events go out before the event itself, in the order of the rules. Stage 15 lies
    // between 10 and 20 and fires both usable rules; stage 20 is an excluded end, so only
    // af_any_end follows from it.
    EXPECT_EQ(got, (std::vector<std::string>{"attribution:af_mid_stage", "attribution:af_any_end",
                                             "analytics:END", "attribution:af_any_end", "analytics:END"}));
    // An empty text removes the rules in force instead of keeping them.
    run.tm().UpdateCustomRuleData("");
    EXPECT_TRUE(run.tm().attributionCustomEventList.empty());
}

TEST(Tracking, ARewardedSkipCarriesTheLastRewardedContextOrUnknown) {
    eng::Prefs prefs(":memory:");
    TrackingRun run(prefs);
    run.ready();
    // No rewarded view has happened yet, so there is no context to carry.
    run.tm().TrackAdsRewardSkip();
    // This view sets the location and type that the click and the skip below reuse.
    run.tm().TrackAdsView(AdsType::RewardedVideo, {{"location", "win"}, {"type", "coin"}});
    run.tm().TrackAdsClick(AdsType::RewardedVideo);
    run.tm().TrackAdsRewardSkip({{"extra", 1}});
    run.tm().TrackAdsView(AdsType::Interstitial, {{"location", "lose"}});
    run.tm().TrackAdsClick(AdsType::Interstitial);
    std::vector<std::string> got;
    std::vector<Json> params;
    // Names and parameters are pushed together, so an index into one fits the other.
    for (const auto& d : run.delivered())
        if (d.name != "FIRST_LAUNCH") {
            got.push_back(d.kind + ":" + d.name);
            params.push_back(d.params);
        }
    EXPECT_EQ(got, (std::vector<std::string>{"analytics:ADS_REWARD_SKIP", "analytics:ADS_REWARD_IMPRESSION",
                                             "attribution:af_ad_view_rewarded", "analytics:ADS_REWARD_CLICK",
                                             "attribution:af_ad_click", "analytics:ADS_REWARD_SKIP",
                                             "analytics:ADS_INTERSTITIAL_IMPRESSION",
                                             "attribution:af_ad_view_interstitial",
                                             "analytics:ADS_INTERSTITIAL_CLICK", "attribution:af_ad_click"}));
    EXPECT_EQ(params[0]["location"], "unknown");
    EXPECT_EQ(params[0]["type"], "unknown");
    // The click was tracked without parameters, so win can only come from the view before it.
    EXPECT_EQ(params[3]["location"], "win");
    // Compared whole: the attribution click carries the ad type and nothing else, neither context
    // nor identifiers.
    EXPECT_EQ(params[4], Json({{"af_adrev_ad_type", "RewardedVideo"}}));
    // The caller's own parameter is sent along with the remembered context.
    EXPECT_EQ(params[5]["extra"], 1);
    EXPECT_EQ(params[5]["type"], "coin");
    EXPECT_EQ(params[9], Json({{"af_adrev_ad_type", "Interstitial"}}));
}

TEST(Tracking, PurchaseEventsNeedAPackageThePurchaseManagerKnows) {
    eng::Prefs prefs(":memory:");
    TrackingRun run(prefs);
    run.ready();
    // The lookup is static and would outlive this run, so it is cleared again below.
    TrackingManager::PackageLookup =
        [](const std::string& id) -> std::optional<Orvane::Analytics::PurchasePackage> {
        if (id != "removeads") return std::nullopt;
        return Orvane::Analytics::PurchasePackage{"com.orvane.removeads", 2.0, "USD", "NonConsumable"};
    };
    run.tm().TrackIAPPurchase("unknown", "", true, "mainmenu");
    run.tm().TrackIAPPurchase("removeads", "receipt", true, "mainmenu");
    TrackingManager::PackageLookup = nullptr;
    const auto d = run.delivered();
    // The unknown id adds nothing to either sink; the known one adds one event to each.
    ASSERT_EQ(d.size(), 3u); // FIRST_LAUNCH, IAP_BOUGHT, af_purchase
    EXPECT_EQ(d[1].name, "IAP_BOUGHT");
    EXPECT_EQ(d[1].params["pack"], "com.orvane.removeads");
    EXPECT_EQ(d[1].params["screen"], "mainmenu");
    // The revenue is not the full price: 2.0 gives 1.38, which is 0.69 of it. The values are
    // texts, and a whole price is written without decimals.
    EXPECT_EQ(d[2].params, Json({{"af_revenue", "1.38"},
                                 {"af_currency", "USD"},
                                 {"af_content_type", "NonConsumable"},
                                 {"af_content_id", "com.orvane.removeads"},
                                 {"af_price", "2"},
                                 {"af_quantity", "1"}}));
}

TEST(Tracking, WithoutAKeyAttributionStaysUnstartedButStillForwardsAndSendsNoDeviceId) {
    eng::Prefs prefs(":memory:");
    TrackingRun run(prefs, "");
    run.ready();
    // ready() has passed by now, so tracking does not wait for attribution to start.
    EXPECT_FALSE(TrackingManager::attributionObject->InitSuccess());
    run.tm().TrackEvent("PLAY", {{"stage", 0}});
    run.tm().TrackLimitedEvent("af_x");
    const auto d = run.delivered();
    EXPECT_FALSE(d.back().params.contains("appsflyer_id"));
    // The event still reaches the fake although attribution was never started.
    EXPECT_EQ(run.attribution.events.back().first, "af_x");
}

TEST(Tracking, ConversionDataIsKept) {
    eng::Prefs prefs(":memory:");
    TrackingRun run(prefs);
    // The listener is already registered after the first frame, without ready(). The check stops
    // the test before the pointer is used.
    ASSERT_NE(run.attribution.listener, nullptr);
    run.attribution.listener->onConversionDataSuccess(R"({"af_status":"Organic"})");
    // A failure after a success must not replace the data already kept.
    run.attribution.listener->onConversionDataFail("ignored");
    EXPECT_EQ(Orvane::Analytics::AttributionAnalytics::GetConversionData(), R"({"af_status":"Organic"})");
}
