#pragma once
// One ad unit's availability. Readiness is asked of the SDK at most once a second while
// the unit is unavailable and once every five seconds while it is available, because the
// game asks on every button refresh; a unit counts as offered only safeTime seconds after
// it became available. Times are the engine's game time.
#include <limits>
#include <optional>
#include <string>

#include "engine/core/time.h"
#include "framework/ads/ads_types.h"
#include "platform/ads/mediation_sdk.h"

namespace Orvane::Ads {

class AdStatusHandler {
  public:
    static constexpr double MaxAvailableTime = std::numeric_limits<double>::max();
    static constexpr double kUnavailableRecheck = 1; // s
    static constexpr double kAvailableRecheck = 5;   // s

    AdStatusHandler(AdsType type, std::string id, const eng::Time& time)
        : _Type(type), _Id(std::move(id)), time_(&time) {}
    virtual ~AdStatusHandler() = default;

    AdsType _Type;
    std::string _Id;
    bool _Available = false;
    double mLastCheckTime = -1;
    double mAdAvailableTime = MaxAvailableTime;

    virtual bool IsAvailable(float safeTime);
    virtual bool BannerAdAvailable() { return false; }
    virtual bool InterstitialAdAvailable() { return false; }
    virtual bool RewardAdAvailable() { return false; }
    virtual bool InterstitialRewardAdAvailable() { return false; }
    virtual bool OfferWallAvailable() { return false; }
    virtual void OnAdAvailabilityUpdate(bool result);
    // Asks now, whatever the interval.
    void ForceCheckAvailable();

  protected:
    double now() const { return time_->time; }

  private:
    // The type's readiness query; nullopt for a type without one (the value stays).
    std::optional<bool> query();
    const eng::Time* time_;
};

// Asks the mediation SDK. A banner's readiness is known only from its load notices.
class MediationAdStatusHandler : public AdStatusHandler {
  public:
    MediationAdStatusHandler(AdsType type, std::string id, const eng::Time& time,
                             platform::ads::MediationSdk* sdk)
        : AdStatusHandler(type, std::move(id), time), sdk_(sdk) {}

    bool BannerAdAvailable() override { return _Available; }
    bool InterstitialAdAvailable() override;
    bool RewardAdAvailable() override;

  private:
    eng::Ref<platform::ads::MediationSdk> sdk_;
};

} // namespace Orvane::Ads
