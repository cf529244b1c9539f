#pragma once
// What every ad adapter shares, whatever the SDK: the ad units per type and priority, the
// background request loops (one per type, or one for all), per-type load states, download
// time-outs with growing retry waits, and the current full-screen ad. A component on the
// ads manager's "AdsAdapter" child object; the concrete adapter talks to the SDK.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/ads/ad_status_handler.h"
#include "framework/ads/base_adapter_config.h"
#include "framework/core/event.h"

namespace Orvane::Ads {

class BaseAdsAdapter : public eng::Component {
  public:
    static constexpr float BANNER_RATIO = 6.4f; // banner width over height
    // Declared for adapters that report availability changes themselves; none raises them.
    static inline Event<bool> sOnBannerAdsChanged, sOnInterstitialAdsChanged, sOnRewardAdsChanged,
        sOnOfferWallChanged;
    static constexpr std::array<int, 4> sAdsErrorDelayTime = {0, 2, 4, 6}; // s added to the retry interval
    static constexpr float AdsAvailableSafeTime = 1.0f; // s a loaded unit waits before it is offered

    using ResultCallback = std::function<void(bool)>;

    BaseAdsAdapter();

    bool mInited = false;
    std::optional<BaseAdapterConfig> mConfig;
    BannerPosition mBannerPosition = BannerPosition::Bottom;
    std::vector<ResultCallback> mRewardAdCallback, mInterstitialAdCallback; // run in order, then cleared
    std::function<void(const eng::Json&)> mOfferWallCallback;
    eng::RoutineHandle mAdsThreadHolder;
    bool mBannerAdVisibility = false;
    bool mFullScreenAdShowing = false;
    std::map<std::string, std::unique_ptr<AdStatusHandler>> mAdDownloadHandler;
    std::vector<AdStatusHandler*> mAdHighPriorityList, mAdLowPriorityList;
    std::vector<AdStatusHandler*> mDefaultBannerAdList, mDefaultInterstitialAdList, mDefaultRewardAdList,
        mDefaultOfferWallAdList, mDefaultInterstitialRewardAdList;
    std::array<AdsLoadState, kAdsTypeCount> mAdsLoadStateArray{};
    std::array<AdStatusHandler*, kAdsTypeCount> mCurrentDownloadArray{};
    AdStatusHandler* mCurrentFullscreenAd = nullptr;

    // A full-screen ad is up (displaying, or requested and not yet over).
    bool FullscreenAdShowing() const { return mFullScreenAdShowing || mCurrentFullscreenAd; }

    // --- the adapter's operations
    virtual void Init(const BaseAdapterConfig& config);
    virtual void StartAdsThread();
    virtual void SetBannerPosition(BannerPosition position) { mBannerPosition = position; }
    virtual void ShowAdsBanner() { mBannerAdVisibility = true; }
    virtual void HideAdsBanner() { mBannerAdVisibility = false; }
    // True when the ad was asked for; the callback then runs once, later.
    virtual bool ShowAdsInterstitial(ResultCallback callback, const std::string& adId);
    virtual bool ShowAdsReward(ResultCallback callback, const std::string& adId);
    virtual bool ShowAdsInterstitialReward(ResultCallback callback, const std::string& adId);
    virtual void ShowOfferWall(const std::string& /*placementName*/) {}
    virtual void CheckOfferwallReward() {}
    // An empty id asks the type's default units.
    virtual bool IsInterstitialAdAvailable(const std::string& adId);
    virtual bool IsRewardAdAvailable(const std::string& adId);
    virtual bool IsInterstitialRewardAdAvailable(const std::string& adId);
    virtual bool IsOfferWallAvailable(const std::string& /*adId*/) { return false; }
    virtual std::unique_ptr<AdStatusHandler> CreateAdHandler(AdsType type, const std::string& id);
    virtual void UpdateDownloadList();
    virtual void DownloadAd(AdStatusHandler& ad);
    virtual void AdDownloadCallback(AdsType adType, bool result, const char* message);
    virtual void SetCustomUserId(const std::string& /*userId*/) {}

    void AddRewardCallback(ResultCallback cb) { mRewardAdCallback.push_back(std::move(cb)); }
    void AddInterstitialCallback(ResultCallback cb) { mInterstitialAdCallback.push_back(std::move(cb)); }
    void SetOfferWallCallback(std::function<void(const eng::Json&)> cb) {
        mOfferWallCallback = std::move(cb);
    }
    AdStatusHandler* GetCurrentDownload(AdsType type) const;
    AdsLoadState GetCurrentAdsLoadState(AdsType type) const;
    void ForceFreeCurrentDownload(AdsType type);
    bool IsAnyAdsDownload() const;
    void TrackAdRevenue(AdsType adType, double revenue, const std::string& network,
                        const std::string& currency);
    bool IsInited() const { return mInited; }

  protected:
    // The loop that keeps one type's units (or, for NUM, every unit) loaded.
    eng::Routine CRAutoRequestThread(AdsType adsType, float delayTime);
    // Runs a result list once and clears it first, so a callback may start another ad.
    static void Invoke(std::vector<ResultCallback>& callbacks, bool result);
    static bool ValidType(AdsType type) { return type >= AdsType::Banner && type < AdsType::NUM; }
    std::vector<AdStatusHandler*>* DefaultList(AdsType type);
    AdStatusHandler* FirstAvailableDefault(AdsType type);
    // The unit of adId (or the type's first offered default unit), when it is offered.
    bool IsAvailableUnit(AdsType type, const std::string& adId);

  private:
    float DownloadTimeLimit() const;
};

} // namespace Orvane::Ads
