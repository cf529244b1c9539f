// The tracking manager's ad events: requests, impressions, clicks, load failures, skipped
// rewards and revenue, each under its ad type's event name.
#include <fmt/format.h>

#include "framework/analytics/tracking_manager.h"
#include "framework/core/call_record.h"

namespace Orvane::Analytics {
namespace {

using Ads::AdsType;

// "ADS_REWARD", "ADS_REWARD_INTERSTITIAL", ...: the prefix of the type's event names.
const char* prefix(AdsType t) {
    switch (t) {
    case AdsType::Banner:
        return "ADS_BANNER";
    case AdsType::Interstitial:
        return "ADS_INTERSTITIAL";
    case AdsType::RewardedVideo:
        return "ADS_REWARD";
    case AdsType::InterstitialRewardedVideo:
        return "ADS_REWARD_INTERSTITIAL";
    case AdsType::OfferWall:
        return "ADS_OFFERWALL";
    // NUM leaves the switch and gets the null return; the callers test the pointer before they
    // build an event name from it.
    case AdsType::NUM:
        break;
    }
    return nullptr;
}

// Turns anything that is not a JSON object, null included, into an empty object, so callers can
// add keys or walk the entries without checking the type.
eng::Json objectOr(eng::Json j) {
    return j.is_object() ? std::move(j) : eng::Json::object();
}

} // namespace

// Writes straight to the call record under "attribution" and does not pass through TrackEvent.
void TrackingManager::TrackLimitedEvent(const std::string& eventName, eng::Json parameters) {
    CallRecord::global().add("attribution", eventName, objectOr(std::move(parameters)));
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName) {
    TrackLimitedEvent(eventName, eng::Json::object());
}

void TrackingManager::TrackAdsReady(AdsType adsType, eng::Json args) {
    const char* p = prefix(adsType);
    if (!p) return;
    args = objectOr(std::move(args));
    // The copy must come before args is moved into the event. Later click and skip events reuse it
    // as their context; a request for another ad type leaves the stored context alone.
    if (adsType == AdsType::RewardedVideo) mRewardAdsTrackingCacheData = args;
    TrackEvent(fmt::format("{}_REQUEST", p), std::move(args));
}

void TrackingManager::TrackAdsView(AdsType adsType, eng::Json args) {
    const char* p = prefix(adsType);
    if (!p) return;
    args = objectOr(std::move(args));
    // A view of a known type first drops the old context, and only the two rewarded types refill
    // it. After a banner or plain interstitial view it is therefore empty.
    mRewardAdsTrackingCacheData = eng::Json::object();
    const bool rewarded = adsType == AdsType::RewardedVideo || adsType == AdsType::InterstitialRewardedVideo;
    if (rewarded) mRewardAdsTrackingCacheData = args;
    TrackEvent(fmt::format("{}_IMPRESSION", p), std::move(args));
    if (adsType == AdsType::Interstitial)
        TrackLimitedEvent("af_ad_view_interstitial");
    else if (rewarded)
        TrackLimitedEvent("af_ad_view_rewarded");
}

void TrackingManager::TrackAdsClick(AdsType adsType) {
    // Tells how an interstitial click is reported. After a rewarded interstitial view with
    // {"location": "shop"}, an Interstitial click becomes ADS_REWARD_INTERSTITIAL_CLICK with that
    // location; after a plain interstitial view it is ADS_INTERSTITIAL_CLICK without parameters.
    const bool context = !mRewardAdsTrackingCacheData.empty();
    switch (adsType) {
    case AdsType::Banner:
        TrackEvent("ADS_BANNER_CLICK");
        break;
    case AdsType::Interstitial:
        if (context)
            TrackEvent("ADS_REWARD_INTERSTITIAL_CLICK", mRewardAdsTrackingCacheData);
        else
            TrackEvent("ADS_INTERSTITIAL_CLICK");
        break;
    case AdsType::InterstitialRewardedVideo:
        TrackEvent("ADS_REWARD_INTERSTITIAL_CLICK", mRewardAdsTrackingCacheData);
        break;
    case AdsType::RewardedVideo:
        TrackEvent("ADS_REWARD_CLICK", mRewardAdsTrackingCacheData);
        break;
    case AdsType::OfferWall:
    case AdsType::NUM:
        break;
    }
    // Sent for every type, including OfferWall and NUM, which have no ordinary click event above.
    TrackLimitedEvent("af_ad_click", eng::Json{{"af_adrev_ad_type", Ads::ToString(adsType)}});
}

void TrackingManager::TrackAdsDownloadFail(AdsType adsType, const std::string& errorMessage) {
    if (const char* p = prefix(adsType))
        TrackEvent(fmt::format("{}_LOADFAIL", p), "error", errorMessage.empty() ? "unknown" : errorMessage);
}

void TrackingManager::TrackAdsRewardSkip(eng::Json args) {
    args = objectOr(std::move(args));
    if (mRewardAdsTrackingCacheData.empty()) {
        args["location"] = "unknown";
        args["type"] = "unknown";
    }
    // Stored entries overwrite entries of the same name in args, so the context of the last
    // rewarded request or view wins.
    for (auto it = mRewardAdsTrackingCacheData.begin(); it != mRewardAdsTrackingCacheData.end(); ++it)
        args[it.key()] = it.value();
    TrackEvent("ADS_REWARD_SKIP", std::move(args));
}

void TrackingManager::TrackAdsRevenue(AdsType adType, double revenue, const std::string& network,
                                      const std::string& currency) {
    // Only the value is certain to be present; an empty network or currency leaves its key out
    // instead of sending an empty string.
    eng::Json p = {{"value", revenue}};
    if (!network.empty()) p["network"] = network;
    if (!currency.empty()) p["currency"] = currency;
    TrackEvent(fmt::format("ADS_{}_ADVALUE", Ads::ToUpperName(adType)), std::move(p));
}

} // namespace Orvane::Analytics
