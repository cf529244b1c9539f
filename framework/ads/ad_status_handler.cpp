/*
 * Caches one ad unit's readiness between throttled queries and holds a newly available unit back
 * for a settling time. IsAvailable asks query() when the cached answer is old enough, and a
 * changed answer goes through OnAdAvailabilityUpdate, which restarts the clock that safeTime is
 * measured from.
 */
#include "framework/ads/ad_status_handler.h"

namespace Orvane::Ads {

std::optional<bool> AdStatusHandler::query() {
    switch (_Type) {
    case AdsType::Banner:
        return BannerAdAvailable();
    case AdsType::Interstitial:
        return InterstitialAdAvailable();
    case AdsType::RewardedVideo:
        return RewardAdAvailable();
    case AdsType::InterstitialRewardedVideo:
        return InterstitialRewardAdAvailable();
    case AdsType::OfferWall:
        return OfferWallAvailable();
    case AdsType::NUM:
        break;
    }
    return std::nullopt;
}

bool AdStatusHandler::IsAvailable(float safeTime) {
    const double t = now();
    const double interval = _Available ? kAvailableRecheck : kUnavailableRecheck;
    if (mLastCheckTime + interval < t) {
        const bool answer = query().value_or(_Available);
        // An unchanged answer renews only the check time. Resetting mAdAvailableTime here too
        // would restart the safeTime wait at each recheck. Available since 10 with safeTime 3, the
        // unit is offered from 13 on.
        if (answer != _Available)
            OnAdAvailabilityUpdate(answer);
        else
            mLastCheckTime = t;
    }
    return _Available && t >= mAdAvailableTime + safeTime;
}

void AdStatusHandler::OnAdAvailabilityUpdate(bool result) {
    mLastCheckTime = now();
    _Available = result;
    mAdAvailableTime = result ? now() : MaxAvailableTime;
}

void AdStatusHandler::ForceCheckAvailable() {
    OnAdAvailabilityUpdate(query().value_or(_Available));
}

bool MediationAdStatusHandler::InterstitialAdAvailable() {
    platform::ads::MediationSdk* sdk = sdk_.get();
    return sdk && sdk->isInterstitialReady(_Id);
}

bool MediationAdStatusHandler::RewardAdAvailable() {
    platform::ads::MediationSdk* sdk = sdk_.get();
    return sdk && sdk->isRewardedAdReady(_Id);
}

} // namespace Orvane::Ads
