/*
 * Registers the ad settings with their defaults and builds the configuration from them. One table
 * links each text setting to its default and to the record member it fills, and both public
 * functions walk it, so the two cannot disagree about a key. The two time settings pass through a
 * range check on the way in. The result goes into the Android record, which is the one Platform()
 * returns.
 */
#include "framework/ads/base_adapter_config.h"

#include "engine/core/log.h"

namespace Orvane::Ads {
namespace {

// The field is a pointer to a std::string member, so a new text setting needs only a new table
// row, while the boolean and the numbers are handled by hand.
struct Key {
    const char* name;
    const char* value;
    std::string BaseAdapterConfig::PlatformConfig::*field;
};
using P = BaseAdapterConfig::PlatformConfig;
// An empty identifier default makes no unit for that type until the setting is filled in.
const Key kStrings[] = {
    {"ads_banner_ids", "local-banner-1", &P::BannerlId},
    {"ads_interstitial_ids", "local-interstitial-1", &P::InterstitialId},
    {"ads_rewarded_ids", "local-rewarded-1", &P::RewardedVideoId},
    {"ads_interstitial_rewarded_ids", "", &P::InterstitialRewardedId},
    {"ads_offerwall_ids", "", &P::OfferWallId},
    {"ads_mediation_sdk_key", "local-test-sdk-key", &P::MediationSDKKey},
    {"ads_banner_placements", "", &P::BannerAdPlacementConfig},
    {"ads_interstitial_placements", "", &P::InterstitialAdPlacementConfig},
    {"ads_reward_placements", "", &P::RewardAdPlacementConfig},
    {"ads_offerwall_placements", "", &P::OfferWallPlacementConfig},
    {"ads_interstitial_rewarded_placements", "", &P::InterstitialRewardedPlacementConfig},
};
constexpr const char* kLoadMultiple = "ads_load_multiple_ads";
constexpr const char* kRetry = "ads_error_retry_interval";
constexpr const char* kTimeout = "ads_download_timeout_seconds";

// Accepts values strictly between 0 and 86400. NaN fails both comparisons and so also gets the
// fallback: a retry interval of -5 becomes 3.
float positive(const eng::Settings& s, const char* key, float fallback) {
    const float v = s.getFloat(key, fallback);
    if (v > 0 && v < 86400) return v;
    eng::log::warn("Setting {} = {} must be a number of seconds above 0; using {}", key, v, fallback);
    return fallback;
}

} // namespace

void BaseAdapterConfig::RegisterSettings(eng::Settings& settings) {
    // The defaults are read from a default-constructed object, so the member initializers in the
    // header are their single source.
    const BaseAdapterConfig d;
    settings.setDefault(kRetry, d.AdsErrorRetryInterval);
    settings.setDefault(kTimeout, d.AdsDownloadTimeout);
    settings.setDefault(kLoadMultiple, P{}.LoadMultipleAds);
    for (const Key& k : kStrings)
        settings.setDefault(k.name, k.value);
}

BaseAdapterConfig BaseAdapterConfig::FromSettings(const eng::Settings& settings) {
    BaseAdapterConfig c;
    c.AdsErrorRetryInterval = positive(settings, kRetry, c.AdsErrorRetryInterval);
    c.AdsDownloadTimeout = positive(settings, kTimeout, c.AdsDownloadTimeout);
    P p;
    p.LoadMultipleAds = settings.getBool(kLoadMultiple, p.LoadMultipleAds);
    for (const Key& k : kStrings)
        p.*k.field = settings.getString(k.name, k.value);
    // The record is set even when its strings are empty, so Platform() is not null for a
    // configuration built here.
    c.Android = std::move(p);
    return c;
}

} // namespace Orvane::Ads
