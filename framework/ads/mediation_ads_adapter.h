#pragma once
// The adapter over the ad-mediation SDK: loads and shows through it, turns its notices into
// load results and show callbacks, guards every show with a time-out (7 s of real time
// and more than 90 frames), gives a closed rewarded ad up to one second for a late reward
// notice, silences the game while a full-screen ad is up, and reports clicks and revenue.
#include "engine/audio/audio_system.h"
#include "engine/core/routine.h"
#include "framework/ads/base_ads_adapter.h"
#include "platform/ads/mediation_sdk.h"

namespace Orvane::Ads {

class MediationAdsAdapter : public BaseAdsAdapter, public platform::ads::MediationListener {
  public:
    static constexpr int kTimeoutHalfSeconds = 14; // 14 x 0.5 s of real time
    static constexpr int kTimeoutFrames = 90;      // and more frames than this
    static constexpr float kRewardWaitSeconds = 1; // real s a closed rewarded ad waits for its reward
    static constexpr float kRewardPollSeconds = 0.03f;

    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<MediationAdsAdapter>(); }

    const BaseAdapterConfig* Config() const { return mConfig ? &*mConfig : nullptr; }
    bool mIsMuted = false;
    eng::RoutineHandle mAdsInterstitialTimeoutThread;
    bool mHaveRewarded = false;
    eng::RoutineHandle mDelayRewardCheckThread;
    eng::RoutineHandle mAdsRewardTimeoutThread;

    // The SDK comes from platform::ads::MediationSdk::current(); without one the adapter
    // never finishes initialising (and logs it).
    void Init(const BaseAdapterConfig& config) override;
    std::unique_ptr<AdStatusHandler> CreateAdHandler(AdsType type, const std::string& id) override;
    void DownloadAd(AdStatusHandler& ad) override;
    void SetBannerPosition(BannerPosition position) override;
    void ShowAdsBanner() override;
    void HideAdsBanner() override;
    bool ShowAdsInterstitial(ResultCallback callback, const std::string& adId) override;
    bool ShowAdsReward(ResultCallback callback, const std::string& adId) override;
    void SetCustomUserId(const std::string& userId) override;
    void SetMute(bool mute);

    static platform::ads::BannerSdkPosition ToSdkPosition(BannerPosition position);

    // --- SDK notices
    void onSdkInitialized() override;
    void onAdLoaded(platform::ads::AdFormat format, const std::string& unitId) override;
    void onAdLoadFailed(platform::ads::AdFormat format, const std::string& unitId,
                        platform::ads::ErrorCode code) override;
    void onAdDisplayed(platform::ads::AdFormat format, const std::string& unitId) override;
    void onAdDisplayFailed(platform::ads::AdFormat format, const std::string& unitId,
                           platform::ads::ErrorCode code) override;
    void onAdHidden(platform::ads::AdFormat format, const std::string& unitId) override;
    void onAdClicked(platform::ads::AdFormat format, const std::string& unitId) override;
    void onAdRevenuePaid(platform::ads::AdFormat format, const platform::ads::AdInfo& info) override;
    void onRewardReceived(const std::string& unitId) override;

  protected:
    void onDestroy() override;

  private:
    static AdsType TypeOf(platform::ads::AdFormat format);
    void OnLoadResult(AdsType type, const std::string& unitId, bool loaded, const char* message);
    // The unit to show (null: none), with its callback kept and its time-out started.
    AdStatusHandler* BeginFullscreen(AdsType type, const std::string& adId, ResultCallback callback,
                                     std::vector<ResultCallback>& callbacks, eng::RoutineHandle& timeout);
    void EndFullscreen(eng::RoutineHandle& timeout, std::vector<ResultCallback>& callbacks, bool result);
    void InterstitialClosed(bool shown);
    void RewardDisplayFailed();
    void FinishReward();
    eng::Routine CRShowTimeout(bool rewarded);
    eng::Routine CRWaitForReward();
    // The current full-screen unit stops being offered and is let go.
    void ReleaseCurrentFullscreenAd();
    void StopShowRoutines();
    // Silences the game's audio (the mixer's master volume) and gives it back.
    void SetVolume(bool on);

    eng::Ref<platform::ads::MediationSdk> sdk_;
    bool gameSilenced_ = false;
    eng::Ref<eng::AudioSystem> silencedMixer_; // the audio silenced, to give its volume back
    float masterDbBefore_ = 0;
};

} // namespace Orvane::Ads
