#pragma once
// The framework's one entry point for advertising. It owns the mediation adapter (on a
// child object "AdsAdapter"), turns the game's requests into adapter calls, maps placement
// names to ad units, reports requests and impressions to the tracking manager, keeps the
// small ads record (removed-ads flag, rewarded views, interstitial-for-reward switch,
// download time-out override) and raises the banner and full-screen events. Game code
// goes through GameAds; every request also lands in the run's call record ("ad").
//
// An empty string stands for "no placement" / "no location"; a placement missing from
// its type's map counts as none, and the adapter then uses its default units.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/ads/ads_types.h"
#include "framework/ads/base_adapter_config.h"
#include "framework/core/event.h"
#include "framework/core/save_data.h"
#include "framework/core/singleton.h"

namespace Orvane::Ads {

class MediationAdsAdapter;

class AdsManager : public eng::Component, public SingletonMono<AdsManager>, public ISaveData {
  public:
    static constexpr const char* kSingletonName = "AdsManager";
    static constexpr const char* kSaveKey = "ads"; // the framework save manager's key

    // The persistent record. Stored keys keep these names; new fields only append.
    struct SaveData {
        bool RemoveAds = false;
        int RewardAdsViewed = 0;
        bool UseInterstitialForReward = false;
        std::map<std::string, int> TotalOfferwallCreditRewarded; // unclaimed credits per currency
        int AdsDownloadTimeout = -1;                             // s; -1: none

        eng::Json ToJson() const;
        // Fields that are missing or of the wrong type keep their defaults (logged).
        static SaveData FromJson(const eng::Json& json);
    };

    AdsManager();
    ~AdsManager() override;
    std::unique_ptr<eng::Component> clone() const override;

    static constexpr bool CheatSkipAds = false, Debugging = false;
    static inline Event<bool> EventOnBannerAdsChanged;
    static inline Event<bool> EventOnInterstitialAdsChanged, EventOnRewardAdsChanged, EventOnOfferWallChanged;
    static inline Event<> EventOnFullScreenAdsShown;

    // --- authored values
    std::optional<BaseAdapterConfig> CurrentConfig; // from the settings (BaseAdapterConfig::FromSettings)
    bool AutoInit = true;
    bool AutoStartAdThread = true;
    std::array<bool, kAdsTypeCount> SupportAdsType = {true, true, true, false, false};
    std::vector<std::string> OfferwallCreditNames = {"Credits"};
    BannerPosition _DefaultBannerPosition = BannerPosition::Bottom;
    bool _ShowSimpleLoadingScreen = false;
    bool _UseInterstitialForRewardAd = false;

    // --- run-time state
    MediationAdsAdapter* Adapter() const;
    bool mInited = false;
    std::map<std::string, std::string> mBannerAdPlacementConfig, mInterstitialAdPlacementConfig,
        mRewardAdPlacementConfig, mInterstitialRewardAdPlacementConfig, mOfferWallPlacementConfig;
    std::optional<SaveData> mSaveData;

    // The "ads_*" settings of the configuration, and of the local ad network.
    static void RegisterSettings(eng::Settings& settings);

    void Init();
    void UpdateAdThread();
    bool IsAdapterInited() const;
    virtual bool IsAdsRemoved() const;
    void PurchaseRemoveAds();
    void SetBannerPosition(BannerPosition position);
    virtual void ShowBanner();
    virtual void HideBanner();
    virtual bool IsInterstitialAvailabie(const std::string& placement);
    // Calls back exactly once: true when a shown interstitial closes; false at once when
    // none can be shown, or later when it fails to display.
    bool ShowInterstitial(std::function<void(bool)> callback, const std::string& reason,
                          const std::string& placement);
    virtual bool IsRewardAvailable(const std::string& location, const std::string& placement,
                                   bool rewardAdOnly);
    // False, and the callback never runs, when nothing can be shown; else true, and the
    // callback later gets whether the reward was earned.
    bool ShowRewardVideo(std::function<void(bool)> callback, const std::string& location,
                         const std::string& item_type, const std::string& placement, bool rewardAdOnly);
    virtual bool IsInterstitialRewardAvailable(const std::string& location, const std::string& placement,
                                               bool rewardAdOnly);
    bool ShowInterstitialRewardVideo(std::function<void(bool)> callback, const std::string& location,
                                     const std::string& item_type, const std::string& placement);
    void CheckOfferwallReward();
    virtual bool IsOfferWallAvailable(const std::string& location, const std::string& placement);
    void ShowOfferWall(const std::string& location, const std::string& placement);
    int GetRewardAdsViewNumber() const;
    bool IsFullscreenAdShowing() const;
    int GetAdsDownloadTimeout() const;
    void SetUseInterstitialForReward(bool allow);
    void SetAdsDownloadTimeout(int time);
    bool IsAdEnabled(AdsType type) const;
    virtual bool IsSafeState() const { return true; }

    // Offerwall credits: reported by the adapter, consumed by the game.
    void onOfferwallRewardCallback(const eng::Json& rewardData);
    void onConsumeAllOfferwallReward();

    // --- save contract (kept in memory until the framework save manager holds it)
    void RegisterSaveData(const std::function<void(const std::string&, ISaveData&)>& registerMandatory);
    std::string GetData() const override;
    void SetData(const std::string& json) override;
    void OnAllDataLoaded() override;

  protected:
    void onStart() override;
    virtual void OnRewardAdsViewed(bool result);
    virtual void HandleOfferwallReward();
    // The system loading cover while a rewarded ad is up; the UI is the game's (GameAds).
    virtual void ShowSimpleLoadingScreen(bool /*show*/) {}

  private:
    const std::string& AdUnitOf(const std::map<std::string, std::string>& map,
                                const std::string& placement) const;
    eng::Routine CRStartAdThreadWhenReady();
    bool ShowRewardedThrough(bool interstitial, std::function<void(bool)>& callback,
                             const std::string& location, const std::string& item_type,
                             const std::string& placement, bool rewardAdOnly);

    eng::Ref<MediationAdsAdapter> adapter_;
    std::string rewardLocation_; // for the call record of the result
};

} // namespace Orvane::Ads
