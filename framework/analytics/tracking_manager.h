#pragma once
// The one place analytics events go through. Ordinary events go to the analytics service
// with the attribution and installation identifiers added; limited events go to the
// attribution SDK only. Until the installation identifier is known, every event waits in
// a persistent queue (at most 50) and is replayed in order once it is. Remotely
// configured rules (UpdateCustomRuleData) derive extra attribution events from ordinary
// ones.
//
//   if (auto* t = TrackingManager::I()) t->TrackEvent("PLAY", {{"mode", "RedLightGreenLight"}, {"stage",
//   3}});
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/settings.h"
#include "framework/ads/ads_types.h"
#include "framework/analytics/custom_rule_event.h"
#include "framework/analytics/event_params.h"
#include "framework/analytics/i_analytic.h"
#include "framework/analytics/offline_event.h"
#include "framework/core/singleton.h"

namespace Orvane::Analytics {

class AttributionAnalytics;
class ServiceAnalytics;

// What a purchase event needs to know of a package (the purchase manager answers).
struct PurchasePackage {
    std::string storeId;     // the Android store identifier
    double price = 0;        // in currency
    std::string currency;    // store currency code
    std::string productType; // "Consumable", "NonConsumable" or "Subscription"
};

class TrackingManager : public eng::Component, public SingletonMono<TrackingManager> {
  public:
    static constexpr const char* kSingletonName = "TrackingManager";
    static constexpr const char* OFFLINE_EVENT_SAVE = "afofflineevent";
    static constexpr const char* kFirstLaunchKey = "FIRST_LAUNCH";
    static constexpr const char* kAttributionKeySetting = "attribution_dev_key";
    static constexpr const char* kAppIdSetting = "app_package_id";

    TrackingManager();
    ~TrackingManager() override;
    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<TrackingManager>(); }

    static void RegisterSettings(eng::Settings& settings);

    // The attribution sink of the live tracking manager (null before it started).
    static inline eng::Ref<AttributionAnalytics> attributionObject;
    // Finds a package by its package id; unset (no purchase manager): nothing is known.
    static inline std::function<std::optional<PurchasePackage>(const std::string& packageId)> PackageLookup;

    std::vector<IAnalytic*> Analytics;        // sinks of ordinary events
    std::vector<IAnalytic*> LimitedAnalytics; // sinks of limited events
    std::map<std::string, std::vector<CustomRuleEvent>> attributionCustomEventList;
    std::string AttributionID;  // empty: not known
    std::string InstallationID; // empty: not known
    bool IsInited = false;
    bool IsTrackingReady = false;
    bool hasNewOfflineEvent = false;
    OfflineEventHandler offlineEventData;
    EventParams mRewardAdsTrackingCacheData;

    // --- ordinary events
    void TrackEvent(const std::string& eventName) { TrackEvent(eventName, EventParams()); }
    // Pairs: list[0] -> list[1], list[2] -> list[3], ... (an odd last name is dropped).
    void TrackEventPairs(const std::string& eventName, const std::vector<std::string>& list);
    void TrackEvent(const std::string& eventName, const std::string& key, ParamValue value);
    void TrackEvent(const std::string& eventName, EventParams parameters);
    // --- limited events (the attribution sink only; no identifiers, no rules)
    void TrackLimitedEvent(const std::string& eventName);
    void TrackLimitedEvent(const std::string& eventName, const EventParams& parameters);

    // --- purchases
    void TrackIAPClick(const std::string& packageId, const std::string& location);
    void TrackIAPPurchase(const std::string& packageId, const std::string& receipt, bool validated,
                          const std::string& location);

    // --- ads
    void TrackAdsReady(Ads::AdsType adsType, const EventParams& args);
    void TrackAdsView(Ads::AdsType adsType, const EventParams& args);
    void TrackAdsClick(Ads::AdsType adsType);
    void TrackAdsDownloadFail(Ads::AdsType adsType, const std::string& errorMessage);
    void TrackAdsRewardSkip(const EventParams& args = {});
    void TrackAdsRevenue(Ads::AdsType adType, double revenue, const std::string& network,
                         const std::string& currency);
    // The ad type's member name ("RewardedVideo"), and in upper case for event names.
    static std::string AdsTypeName(Ads::AdsType adsType);

    // "MENU" with the menu identifier and its seconds as the top menu, plus additional.
    void TrackMenuActiveTime(const std::string& menuName, float time,
                             const EventParams& additionalParams = {});

    // --- standard events (additional entries win over the fixed ones)
    void ServiceTutorialBegin(const EventParams& additionalParams = {});
    void ServiceTutorialComplete(const EventParams& additionalParams = {});
    void ServiceLevelUp(const std::string& character, int64_t level,
                        const EventParams& additionalParams = {});
    void ServicePostScore(const std::string& character, int64_t level, int64_t score,
                          const EventParams& additionalParams = {});
    void ServiceEarnVirtualCurrency(const std::string& currencyName, double value, const std::string& reason,
                                    const EventParams& additionalParams = {});
    void ServiceSpendVirtualCurrency(const std::string& currencyName, double value,
                                     const std::string& itemName, const EventParams& additionalParams = {});
    void ServiceSelectContent(const std::string& contentType, const std::string& itemId,
                              const EventParams& additionalParams = {});

    // Replaces the custom rules with those of the remote text (empty: no rules).
    void UpdateCustomRuleData(const std::string& data);

    // There is no tracking-consent prompt on this platform.
    bool CanRequestATTracking() const { return false; }
    int GetATState() const { return 0; }
    void RequestATTracking() {}

    // The attribution SDK's developer key and the application id (settings).
    virtual std::string AttributionKey() const;
    virtual std::string AttributionAppId() const;

    // The application's pause notice: the sinks hear it, then a changed queue is saved.
    void OnApplicationPause(bool paused);
    // Writes the queue when it changed since the last write.
    void SaveOfflineEvents();

  protected:
    void onStart() override;
    void onDestroy() override;
    virtual void InitTracking();
    virtual void AddIAPClickAdditionalParam(EventParams&) {}
    virtual void AddIAPPurchaseAdditionalParam(const PurchasePackage&, EventParams&) {}

  private:
    eng::Routine CRWaitInstallationId();
    void ReplayOfflineEvents();
    void SendStandard(const char* eventName, EventParams fixed, const EventParams& additionalParams);

    std::unique_ptr<ServiceAnalytics> serviceAnalytics_;
    int pauseListener_ = 0;
};

} // namespace Orvane::Analytics
