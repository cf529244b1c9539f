/*
 * Routes game events to two groups of sinks: ordinary events to Analytics and limited ones to
 * LimitedAnalytics. onStart creates the sinks, loads the stored queue and starts a routine that
 * waits for the installation identifier. Until that arrives, both paths put their events in
 * offlineEventData; then IsTrackingReady turns true and the queue is replayed through the same
 * methods. The purchase, ad, menu and standard-event methods assemble names and parameters and end
 * in TrackEvent or TrackLimitedEvent. Queue changes set hasNewOfflineEvent, without which
 * SaveOfflineEvents writes nothing.
 */
#include "framework/analytics/tracking_manager.h"

#include "framework/core/framework_global_config.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "framework/analytics/attribution_analytics.h"
#include "framework/analytics/service_analytics.h"
#include "framework/cloud/cloud_service_instance.h"
#include "framework/core/application_pause.h"
#include "framework/core/player_prefs.h"

namespace Orvane::Analytics {

using Ads::AdsType;
using CloudService::CloudServiceInstance;

namespace {

constexpr double kIdRetrySeconds = 10; // real seconds before asking again for a failed identifier
// Applied to the package price for af_revenue: a price of 10 is reported as about 6.9, while
// af_price keeps 10.
constexpr double kPurchaseRevenueShare = 0.69;

// The part of the ad event names for each type.
const char* adsEventPart(AdsType t) {
    switch (t) {
    case AdsType::Banner:
        return "BANNER";
    case AdsType::Interstitial:
        return "INTERSTITIAL";
    case AdsType::RewardedVideo:
        return "REWARD";
    case AdsType::InterstitialRewardedVideo:
        return "REWARD_INTERSTITIAL";
    case AdsType::OfferWall:
        return "OFFERWALL";
    default:
        return "UNKNOWN";
    }
}

// RewardedVideo with "REQUEST" gives "ADS_REWARD_REQUEST".
std::string adsEvent(AdsType t, const char* what) {
    return std::string("ADS_") + adsEventPart(t) + "_" + what;
}

} // namespace

TrackingManager::TrackingManager() = default;
TrackingManager::~TrackingManager() = default;

void TrackingManager::RegisterSettings(eng::Settings& settings) {
    settings.setDefault(kAttributionKeySetting, "");
    settings.setDefault(kAppIdSetting, "com.orvane.quorrel3d");
}

// Reads the setting at each call, but InitTracking passes the value to the sink once, so a later
// change of the setting does not reach it from here.
std::string TrackingManager::AttributionKey() const {
    return eng::Settings::global().getString(kAttributionKeySetting);
}
std::string TrackingManager::AttributionAppId() const {
    return eng::Settings::global().getString(kAppIdSetting);
}

// --- start-up

void TrackingManager::onStart() {
    AttributionID.clear();
    InstallationID.clear();
    // The listener captures this, so onDestroy has to remove it through the stored handle.
    pauseListener_ = ApplicationPause::EventOnPause.add([this](bool paused) { OnApplicationPause(paused); });
    InitTracking();
}

void TrackingManager::InitTracking() {
    FrameworkGlobalConfig::CheckTester();
    auto* attribution = object()->createChild("AttributionAnalytics")->add<AttributionAnalytics>();
    attributionObject = attribution;
    LimitedAnalytics.push_back(attribution);
    attribution->Init({AttributionKey(), AttributionAppId()});
    // An empty identifier means the sink did not start, and TrackEvent then leaves "appsflyer_id"
    // out.
    AttributionID = attribution->InitSuccess() ? attribution->UDID() : std::string();

    serviceAnalytics_ = std::make_unique<ServiceAnalytics>();
    // The list holds a plain pointer while serviceAnalytics_ owns the sink, so the list must be
    // cleared before the owner is reset.
    Analytics.push_back(serviceAnalytics_.get());
    serviceAnalytics_->Init({});

    IsTrackingReady = false;
    // This assignment replaces the whole queue, so it has to come before the first-launch check,
    // which searches the stored events and may add one.
    offlineEventData = OfflineEventHandler::FromJsonText(PlayerPrefs::GetString(OFFLINE_EVENT_SAVE, ""));
    IsInited = true;
    startRoutine(CRWaitInstallationId());

    // Queued before the flag is set, and saved at once, so neither a kill nor a replay
    // can lose or repeat it; a stored queue that already holds it counts as sent.
    const bool queued = std::any_of(offlineEventData.events.begin(), offlineEventData.events.end(),
                                    [](const OfflineEvent& e) { return e.eName == kFirstLaunchKey; });
    // kFirstLaunchKey serves both as the stored flag and as the event's name.
    if (PlayerPrefs::GetInt(kFirstLaunchKey, 0) == 0) {
        if (!queued) {
            TrackEvent(kFirstLaunchKey);
            SaveOfflineEvents();
        }
        PlayerPrefs::SetInt(kFirstLaunchKey, 1);
    }
}

// Loops until a non-empty identifier arrives. Tracking stays not ready for as long as that takes,
// so events keep collecting in the queue, where the newest 50 survive.
eng::Routine TrackingManager::CRWaitInstallationId() {
    for (;;) {
        while (!CloudServiceInstance::HasInstance())
            co_await eng::wait::nextFrame();
        struct Request {
            bool done = false;
            std::optional<std::string> id;
        };
        // Shared with the callback, which may answer after this routine has been dropped; its own
        // reference keeps the request alive, and it does not touch the manager.
        auto request = std::make_shared<Request>();
        CloudServiceInstance::sInstance->getInstallationId([request](std::optional<std::string> id) {
            request->done = true;
            request->id = std::move(id);
        });
        while (!request->done)
            co_await eng::wait::nextFrame();
        // An empty identifier counts as a failure, like a missing one, and leads to another try.
        if (request->id && !request->id->empty()) {
            InstallationID = *request->id;
            break;
        }
        eng::log::warn("The analytics installation identifier is not available; asking again in {} s",
                       kIdRetrySeconds);
        co_await eng::wait::realSeconds(kIdRetrySeconds);
    }
    if (!IsTrackingReady) {
        // Must be set before the replay, or TrackEvent and TrackLimitedEvent would put the events
        // straight back into the queue. InstallationID is already filled, so replayed ordinary
        // events carry it.
        IsTrackingReady = true;
        ReplayOfflineEvents();
    }
}

void TrackingManager::ReplayOfflineEvents() {
    std::vector<OfflineEvent> queued;
    // The swap empties the member first, so the save at the end writes only what was queued anew,
    // not the events being delivered.
    queued.swap(offlineEventData.events);
    for (const OfflineEvent& e : queued) {
        // Replayed events take the full path: ordinary ones are matched against the custom rules
        // in force now and get their identifiers now. A limited event queued without parameters
        // goes out with an empty set.
        if (e.normal)
            TrackEvent(e.eName, e.GetParams());
        else
            TrackLimitedEvent(e.eName, e.GetParams());
    }
    // Forces the write below even though nothing was added.
    hasNewOfflineEvent = true;
    // Written now: a stored queue whose events were delivered must not come back next run.
    SaveOfflineEvents();
}

void TrackingManager::onDestroy() {
    ApplicationPause::EventOnPause.remove(pauseListener_);
    SaveOfflineEvents(); // a quit without a pause notice keeps what is still queued
    // The shared pointer is cleared only if its object is a child of this manager's object; one
    // that belongs elsewhere is left alone.
    if (attributionObject.get() && attributionObject->object()->parent() == object())
        attributionObject = nullptr;
    Analytics.clear();
    LimitedAnalytics.clear();
    serviceAnalytics_.reset();
}

// Only the Analytics sinks are told here. The queue is saved on pause and on resume alike, at no
// cost if it has not changed.
void TrackingManager::OnApplicationPause(bool paused) {
    for (IAnalytic* sink : Analytics)
        sink->ApplicationOnPause(paused);
    SaveOfflineEvents();
}

void TrackingManager::SaveOfflineEvents() {
    if (!hasNewOfflineEvent) return;
    hasNewOfflineEvent = false;
    // An empty queue is stored as empty text, which FromJsonText reads back as an empty queue
    // without a warning.
    PlayerPrefs::SetString(OFFLINE_EVENT_SAVE,
                           offlineEventData.events.empty() ? "" : offlineEventData.ToJsonText());
    PlayerPrefs::Save();
}

// --- the two paths

void TrackingManager::TrackEvent(const std::string& eventName, EventParams parameters) {
    if (!IsTrackingReady) {
        // Queued without the identifiers, which may not be known yet; the replay adds them.
        offlineEventData.AddEvent(true, eventName, &parameters);
        hasNewOfflineEvent = true;
        return;
    }
    // Rules see the caller's parameters only, since the identifiers are set afterwards. Each
    // matching rule sends its own limited event, by name and without parameters, and the ordinary
    // event still follows.
    if (auto rules = attributionCustomEventList.find(eventName); rules != attributionCustomEventList.end())
        for (const CustomRuleEvent& rule : rules->second)
            if (std::string derived = rule.ProcessEvent(&parameters); !derived.empty())
                TrackLimitedEvent(derived);
    // Set replaces, so a caller's own "appsflyer_id" or "af_firebase_id" gives way to the value
    // known here.
    if (!AttributionID.empty()) parameters.Set("appsflyer_id", AttributionID);
    if (!InstallationID.empty()) parameters.Set("af_firebase_id", InstallationID);
    for (IAnalytic* sink : Analytics)
        sink->TrackEvent(eventName, parameters);
}

// Reads the list as name, value, name, value. With five items, two pairs are sent and the fifth is
// dropped; a repeated name keeps its last value. The values stay text.
void TrackingManager::TrackEventPairs(const std::string& eventName, const std::vector<std::string>& list) {
    EventParams p;
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        p.Set(list[i], list[i + 1]);
    TrackEvent(eventName, std::move(p));
}

void TrackingManager::TrackEvent(const std::string& eventName, const std::string& key, ParamValue value) {
    EventParams p;
    p.Set(key, std::move(value));
    TrackEvent(eventName, std::move(p));
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName) {
    if (!IsTrackingReady) {
        offlineEventData.AddEvent(false, eventName, nullptr);
        hasNewOfflineEvent = true;
        return;
    }
    for (IAnalytic* sink : LimitedAnalytics)
        sink->TrackEvent(eventName);
}

// Unlike ordinary events, limited ones are sent without added identifiers and without rule
// matching, so an event derived from a rule cannot trigger further rules.
void TrackingManager::TrackLimitedEvent(const std::string& eventName, const EventParams& parameters) {
    if (!IsTrackingReady) {
        offlineEventData.AddEvent(false, eventName, &parameters);
        hasNewOfflineEvent = true;
        return;
    }
    for (IAnalytic* sink : LimitedAnalytics)
        sink->TrackEvent(eventName, parameters);
}

// Replaces the whole rule set rather than adding to it. Events still queued are matched against
// whichever rules are present at their replay.
void TrackingManager::UpdateCustomRuleData(const std::string& data) {
    attributionCustomEventList = CustomRuleEvent::ParseRules(data);
}

// --- purchases

void TrackingManager::TrackIAPClick(const std::string& packageId, const std::string& location) {
    EventParams p{{"pack", packageId}, {"screen", location}};
    AddIAPClickAdditionalParam(p);
    TrackEvent("IAP_CLICKED", std::move(p));
}

void TrackingManager::TrackIAPPurchase(const std::string& packageId, const std::string&, bool,
                                       const std::string& location) {
    // With no lookup set, or for a package it does not find, neither purchase event is sent.
    const std::optional<PurchasePackage> package = PackageLookup ? PackageLookup(packageId) : std::nullopt;
    if (!package) return;
    // "pack" holds the store identifier here, whereas TrackIAPClick sends the packageId it was
    // given.
    EventParams p{{"pack", package->storeId}, {"screen", location}};
    AddIAPPurchaseAdditionalParam(*package, p);
    TrackEvent("IAP_BOUGHT", std::move(p));
    // Sent apart from IAP_BOUGHT because the two go to different sink groups; the additional
    // parameters and the screen go only with the ordinary event.
    TrackLimitedEvent("af_purchase", {{"af_revenue", package->price * kPurchaseRevenueShare},
                                      {"af_currency", package->currency},
                                      {"af_content_type", package->productType},
                                      {"af_content_id", package->storeId},
                                      {"af_price", package->price},
                                      {"af_quantity", 1}});
}

// --- ads

std::string TrackingManager::AdsTypeName(AdsType t) {
    switch (t) {
    case AdsType::Banner:
        return "Banner";
    case AdsType::Interstitial:
        return "Interstitial";
    case AdsType::RewardedVideo:
        return "RewardedVideo";
    case AdsType::InterstitialRewardedVideo:
        return "InterstitialRewardedVideo";
    case AdsType::OfferWall:
        return "OfferWall";
    default:
        return "Unknown";
    }
}

void TrackingManager::TrackAdsReady(AdsType adsType, const EventParams& args) {
    // Kept so that a later click or skip, which brings no such details itself, can report them.
    if (adsType == AdsType::RewardedVideo) mRewardAdsTrackingCacheData = args;
    TrackEvent(adsEvent(adsType, "REQUEST"), args);
}

void TrackingManager::TrackAdsView(AdsType adsType, const EventParams& args) {
    // Each view starts by clearing the cache, and only the two rewarded types fill it again. After
    // a plain interstitial view it is therefore empty, which TrackAdsClick relies on.
    mRewardAdsTrackingCacheData = {};
    TrackEvent(adsEvent(adsType, "IMPRESSION"), args);
    if (adsType == AdsType::Interstitial) TrackLimitedEvent("af_ad_view_interstitial");
    if (adsType == AdsType::RewardedVideo || adsType == AdsType::InterstitialRewardedVideo) {
        mRewardAdsTrackingCacheData = args;
        TrackLimitedEvent("af_ad_view_rewarded");
    }
}

void TrackingManager::TrackAdsClick(AdsType adsType) {
    switch (adsType) {
    case AdsType::Banner:
        TrackEvent("ADS_BANNER_CLICK");
        break;
    case AdsType::Interstitial:
        // Cached data makes this a rewarded interstitial click. A rewarded view tracked with empty
        // args leaves the cache empty too, so its click would count as a plain one.
        if (mRewardAdsTrackingCacheData.empty())
            TrackEvent("ADS_INTERSTITIAL_CLICK");
        else
            TrackEvent("ADS_REWARD_INTERSTITIAL_CLICK", mRewardAdsTrackingCacheData);
        break;
    case AdsType::InterstitialRewardedVideo:
        TrackEvent("ADS_REWARD_INTERSTITIAL_CLICK", mRewardAdsTrackingCacheData);
        break;
    case AdsType::RewardedVideo:
        TrackEvent("ADS_REWARD_CLICK", mRewardAdsTrackingCacheData);
        break;
    default:
        break; // the offerwall has no click event of its own
    }
    // Sent for any type, including those for which the switch sends nothing.
    TrackLimitedEvent("af_ad_click", {{"af_adrev_ad_type", AdsTypeName(adsType)}});
}

void TrackingManager::TrackAdsDownloadFail(AdsType adsType, const std::string& errorMessage) {
    TrackEvent(adsEvent(adsType, "LOADFAIL"), "error",
               errorMessage.empty() ? std::string("unknown") : errorMessage);
}

void TrackingManager::TrackAdsRewardSkip(const EventParams& args) {
    EventParams p = args;
    if (mRewardAdsTrackingCacheData.empty()) {
        p.Set("location", "unknown");
        p.Set("type", "unknown");
    } else {
        // Cached values win over args where a name occurs in both; the "unknown" values above
        // replace the caller's in the same way.
        p.Merge(mRewardAdsTrackingCacheData);
    }
    TrackEvent("ADS_REWARD_SKIP", std::move(p));
}

void TrackingManager::TrackAdsRevenue(AdsType adType, double revenue, const std::string& network,
                                      const std::string& currency) {
    // Built from AdsTypeName, not adsEventPart, so RewardedVideo gives "ADS_REWARDEDVIDEO_ADVALUE"
    // while its other events begin with "ADS_REWARD_".
    std::string upper = AdsTypeName(adType);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EventParams p{{"value", revenue}};
    if (!network.empty()) p.Set("network", network);
    if (!currency.empty()) p.Set("currency", currency);
    TrackEvent("ADS_" + upper + "_ADVALUE", std::move(p));
}

// --- menus and standard events

void TrackingManager::TrackMenuActiveTime(const std::string& menuName, float time,
                                          const EventParams& additionalParams) {
    // time stays a float, so 1.1f is sent by its shortest digits as 1.1.
    SendStandard("MENU", {{"name", menuName}, {"time", time}}, additionalParams);
}

void TrackingManager::SendStandard(const char* eventName, EventParams fixed,
                                   const EventParams& additionalParams) {
    // Additional parameters win over the fixed ones: passing "level" to ServiceLevelUp replaces
    // the level argument, in its original position.
    fixed.Merge(additionalParams);
    TrackEvent(eventName, std::move(fixed));
}

// There are no fixed parameters, so the event carries just the caller's, plus the identifiers
// TrackEvent adds.
void TrackingManager::ServiceTutorialBegin(const EventParams& a) {
    SendStandard("tutorial_begin", {}, a);
}
void TrackingManager::ServiceTutorialComplete(const EventParams& a) {
    SendStandard("tutorial_complete", {}, a);
}

void TrackingManager::ServiceLevelUp(const std::string& character, int64_t level, const EventParams& a) {
    SendStandard("level_up", {{"character", character}, {"level", level}}, a);
}

void TrackingManager::ServicePostScore(const std::string& character, int64_t level, int64_t score,
                                       const EventParams& a) {
    SendStandard("post_score", {{"character", character}, {"level", level}, {"score", score}}, a);
}

// value is a double, so an amount of 100 reaches the sinks as a floating-point value, not as a
// whole number like level or score.
void TrackingManager::ServiceEarnVirtualCurrency(const std::string& currencyName, double value,
                                                 const std::string& reason, const EventParams& a) {
    SendStandard("earn_virtual_currency",
                 {{"virtual_currency_name", currencyName}, {"value", value}, {"reason", reason}}, a);
}

void TrackingManager::ServiceSpendVirtualCurrency(const std::string& currencyName, double value,
                                                  const std::string& itemName, const EventParams& a) {
    SendStandard("spend_virtual_currency",
                 {{"virtual_currency_name", currencyName}, {"value", value}, {"item_name", itemName}}, a);
}

void TrackingManager::ServiceSelectContent(const std::string& contentType, const std::string& itemId,
                                           const EventParams& a) {
    SendStandard("select_content", {{"content_type", contentType}, {"item_id", itemId}}, a);
}

} // namespace Orvane::Analytics
