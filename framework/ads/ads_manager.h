#pragma once
// The framework's entry point for advertising. Until the mediation adapter lands, this is
// a local stand-in with the final call signatures: ads are ready whenever the network is
// reachable (and the "ads_local_fill" setting is on); a rewarded video is a full-screen
// test ad ("TestAd", with a countdown and "buttonCloseAd") that reports true when watched
// for "ads_local_reward_seconds" real seconds and false when closed early; an interstitial
// runs its callback at once. Every call goes to the run's call record.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "framework/core/event.h"
#include "framework/core/singleton.h"

namespace Orvane::Ads {

enum class AdsType : int32_t { Banner = 0, Interstitial = 1, RewardedVideo = 2, InterstitialRewardedVideo = 3, OfferWall = 4, NUM = 5 };

class TestAdView;

class AdsManager : public eng::Component, public SingletonMono<AdsManager> {
public:
    static constexpr const char* kSingletonName = "AdsManager";
    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<AdsManager>(*this); }

    // Raised when the banner is shown (true) or hidden (false), and when a full-screen ad
    // starts displaying.
    static inline Event<bool> EventOnBannerAdsChanged;
    static inline Event<> EventOnFullScreenAdsShown;

    // The stand-in's setting defaults.
    static void RegisterSettings(eng::Settings& settings);

    virtual bool IsAdsRemoved() const { return removeAds_; }
    void PurchaseRemoveAds() { removeAds_ = true; }

    virtual void ShowBanner();
    virtual void HideBanner();
    bool IsBannerShowing() const { return bannerVisible_; }

    virtual bool IsInterstitialAvailabie(const std::string& placement) const;
    // Calls back with whether an interstitial was shown (at once, in the stand-in).
    bool ShowInterstitial(std::function<void(bool)> callback, const std::string& reason, const std::string& placement);

    virtual bool IsRewardAvailable(const std::string& location, const std::string& placement, bool rewardAdOnly) const;
    // False (no callback ever) when no rewarded ad can be shown; else shows it and calls
    // back once with whether the reward was earned.
    bool ShowRewardVideo(std::function<void(bool)> callback, const std::string& location, const std::string& item_type,
                         const std::string& placement, bool rewardAdOnly);

    bool IsFullscreenAdShowing() const { return fullScreenAdShowing_; }
    // Remote settings: whether an interstitial may stand in for a missing rewarded ad, and
    // the seconds an ad download may take (used above 30).
    void SetUseInterstitialForReward(bool use) { useInterstitialForReward_ = use; }
    bool UseInterstitialForReward() const { return useInterstitialForReward_; }
    void SetAdsDownloadTimeout(int seconds) { adsDownloadTimeout_ = seconds; }
    int AdsDownloadTimeout() const { return adsDownloadTimeout_; }
    int GetRewardAdsViewNumber() const { return rewardAdsViewed_; }

private:
    friend class TestAdView;
    void finishRewardAd(bool watched);

    bool removeAds_ = false;
    bool bannerVisible_ = false;
    bool fullScreenAdShowing_ = false;
    int rewardAdsViewed_ = 0;
    bool useInterstitialForReward_ = false;
    int adsDownloadTimeout_ = 0;
    std::function<void(bool)> rewardCallback_;
    std::string rewardLocation_;
    eng::Ref<eng::SceneObject> adView_;
};

} // namespace Orvane::Ads
