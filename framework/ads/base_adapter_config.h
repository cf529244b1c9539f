#pragma once
// The ad adapter's configuration: retry and time-out seconds, and per platform the ad-unit
// identifiers, placement strings, the SDK key and whether each ad type has its own request
// loop. Filled from the "ads_*" settings; this platform reads the Android record.
#include <optional>
#include <string>

#include "engine/core/settings.h"

namespace Orvane::Ads {

class BaseAdapterConfig {
  public:
    struct PlatformConfig {
        bool LoadMultipleAds = true; // one request loop per ad type, else one for all
        // ';'-separated ad-unit identifiers; the first is the default unit.
        std::string BannerlId, InterstitialId, RewardedVideoId, InterstitialRewardedId, OfferWallId;
        std::string MediationSDKKey; // a secret: never logged
        // ';'-separated pairs "placement name;ad-unit identifier".
        std::string BannerAdPlacementConfig, InterstitialAdPlacementConfig, RewardAdPlacementConfig,
            OfferWallPlacementConfig, InterstitialRewardedPlacementConfig;
    };

    float AdsErrorRetryInterval = 3; // s, base wait after a failed download
    float AdsDownloadTimeout = 30;   // s before a download counts as failed
    std::optional<PlatformConfig> Android;
    std::optional<PlatformConfig> iOS, instanceGame; // other platforms: not read here

    const PlatformConfig* Platform() const { return Android ? &*Android : nullptr; }
    float GetErrorRetryInterval() const { return AdsErrorRetryInterval; }
    float GetDownloadTimeout() const { return AdsDownloadTimeout; }

    // Defaults: one unit of each type the game uses (banner, interstitial, rewarded).
    static void RegisterSettings(eng::Settings& settings);
    // Bad numbers are reported and replaced by the defaults.
    static BaseAdapterConfig FromSettings(const eng::Settings& settings);
};

} // namespace Orvane::Ads
