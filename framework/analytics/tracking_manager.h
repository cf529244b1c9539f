#pragma once
// The one place analytics events go through. Until the analytics and attribution services
// land, this local stand-in delivers each event to the run's call record (the driver's
// "events" request) in the order sent.
#include <string>

#include "engine/core/json.h"
#include "engine/core/object.h"
#include "framework/ads/ads_types.h"
#include "framework/core/singleton.h"

namespace Orvane::Analytics {

class TrackingManager : public eng::Component, public SingletonMono<TrackingManager> {
public:
    static constexpr const char* kSingletonName = "TrackingManager";
    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<TrackingManager>(*this); }

    // Parameters: a JSON object of strings and numbers.
    void TrackEvent(const std::string& eventName, eng::Json parameters);
    void TrackEvent(const std::string& eventName) { TrackEvent(eventName, eng::Json::object()); }
    void TrackEvent(const std::string& eventName, const std::string& key, eng::Json value);
    // "MENU" with the menu identifier and its seconds as the top menu, plus additional.
    void TrackMenuActiveTime(const std::string& menuName, float time, const eng::Json& additionalParams = {});

    // Events for the attribution sink only (recorded as "attribution").
    void TrackLimitedEvent(const std::string& eventName, eng::Json parameters);
    void TrackLimitedEvent(const std::string& eventName);

    // Ad events. A rewarded request or impression becomes the rewarded context that later
    // clicks and skips report; any impression clears it first.
    void TrackAdsReady(Ads::AdsType adsType, eng::Json args);
    void TrackAdsView(Ads::AdsType adsType, eng::Json args);
    void TrackAdsClick(Ads::AdsType adsType);
    void TrackAdsDownloadFail(Ads::AdsType adsType, const std::string& errorMessage);
    void TrackAdsRewardSkip(eng::Json args);
    void TrackAdsRevenue(Ads::AdsType adType, double revenue, const std::string& network, const std::string& currency);

    eng::Json mRewardAdsTrackingCacheData = eng::Json::object(); // parameters of the current rewarded ad

    // There is no tracking-consent prompt on this platform.
    bool CanRequestATTracking() const { return false; }
    int GetATState() const { return 0; }
    void RequestATTracking();
};

} // namespace Orvane::Analytics
