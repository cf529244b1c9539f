/*
 * Requests from the ads layer go out to the SDK here, and the SDK's notices come back as load
 * results, banner changes and show callbacks. Init registers the adapter as listener, and the base
 * set-up waits until the SDK reports that it is ready. A full-screen show passes through
 * BeginFullscreen, which keeps the callback, the chosen unit and a running time-out until a
 * display failure, a closed ad or that time-out ends it. A rewarded ad can close before its reward
 * is known, so its result may be settled later, in FinishReward. Show state is reset before
 * callbacks run, because a callback may start another show.
 */
#include "framework/ads/mediation_ads_adapter.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "framework/ads/ads_manager.h"
#include "framework/analytics/tracking_manager.h"

namespace Orvane::Ads {

using platform::ads::AdFormat;

AdsType MediationAdsAdapter::TypeOf(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return AdsType::Banner;
    case AdFormat::Interstitial:
        return AdsType::Interstitial;
    case AdFormat::Rewarded:
        return AdsType::RewardedVideo;
    }
    // A format outside the three above maps to NUM, which stands for no ad type.
    return AdsType::NUM;
}

platform::ads::BannerSdkPosition MediationAdsAdapter::ToSdkPosition(BannerPosition position) {
    using P = platform::ads::BannerSdkPosition;
    switch (position) {
    case BannerPosition::Top:
        return P::TopCenter;
    case BannerPosition::Bottom:
        return P::BottomCenter;
    case BannerPosition::TopLeft:
        return P::TopLeft;
    case BannerPosition::TopRight:
        return P::TopRight;
    case BannerPosition::BottomLeft:
        return P::BottomLeft;
    case BannerPosition::BottomRight:
        return P::BottomRight;
    case BannerPosition::Center:
        // Center has no counterpart in this mapping and falls through to the bottom-centre default
        // below.
        break;
    }
    return P::BottomCenter;
}

// --- start-up and loads

void MediationAdsAdapter::Init(const BaseAdapterConfig& config) {
    // Kept before the SDK is looked up, so Config() answers even when this run has no SDK, and
    // onSdkInitialized has it at hand later.
    mConfig = config;
    sdk_ = platform::ads::MediationSdk::current();
    platform::ads::MediationSdk* sdk = sdk_.get();
    if (!sdk) {
        eng::log::error("No ad-mediation SDK in this run: no ads will load");
        return;
    }
    // The listener is set before initialize(), so a ready notice that comes at once still reaches
    // onSdkInitialized.
    sdk->setListener(this);
    const BaseAdapterConfig::PlatformConfig* p = mConfig->Platform();
    sdk->setSdkKey(p ? p->MediationSDKKey : std::string());
    sdk->initialize();
}

// Second half of Init. A mute chosen before the SDK existed was only stored in mIsMuted, so it is
// applied now, ahead of the base set-up.
void MediationAdsAdapter::onSdkInitialized() {
    if (platform::ads::MediationSdk* sdk = sdk_.get()) sdk->setMuted(mIsMuted);
    if (mConfig) BaseAdsAdapter::Init(*mConfig);
}

std::unique_ptr<AdStatusHandler> MediationAdsAdapter::CreateAdHandler(AdsType type, const std::string& id) {
    return std::make_unique<MediationAdStatusHandler>(type, id, engine().time(), sdk_.get());
}

void MediationAdsAdapter::DownloadAd(AdStatusHandler& ad) {
    // The base step runs before the SDK is asked, so it is complete even if a load result arrives
    // from inside one of the calls below. With no SDK, it is the only step that runs.
    BaseAdsAdapter::DownloadAd(ad);
    platform::ads::MediationSdk* sdk = sdk_.get();
    if (!sdk) return;
    switch (ad._Type) {
    case AdsType::RewardedVideo:
        sdk->loadRewardedAd(ad._Id);
        break;
    case AdsType::Interstitial:
        sdk->loadInterstitial(ad._Id);
        break;
    case AdsType::Banner:
        // The position is read when the banner is created. A later SetBannerPosition only changes
        // the stored value, which the next createBanner picks up.
        sdk->createBanner(ad._Id, ToSdkPosition(mBannerPosition));
        break;
    default:
        break; // nothing loads these here: the download times out
    }
}

void MediationAdsAdapter::OnLoadResult(AdsType type, const std::string& unitId, bool loaded,
                                       const char* message) {
    // A result may belong to a unit that is no longer the current download of its type. The
    // current one takes the full path with its message. Another known unit only has its
    // availability updated, its message is dropped, and the current download of the type is freed.
    // An id that is in neither place changes no handler.
    AdStatusHandler* current = GetCurrentDownload(type);
    if (current && current->_Id == unitId) {
        AdDownloadCallback(type, loaded, message);
    } else if (auto it = mAdDownloadHandler.find(unitId); it != mAdDownloadHandler.end()) {
        it->second->OnAdAvailabilityUpdate(loaded);
        ForceFreeCurrentDownload(type);
    }
    // A banner may finish loading long after it was asked for, so the last wish kept in
    // mBannerAdVisibility is applied now. This follows the load handling above because
    // ShowAdsBanner reads the unit's _Available flag.
    if (type == AdsType::Banner && loaded) {
        if (mBannerAdVisibility)
            ShowAdsBanner();
        else
            HideAdsBanner();
    }
}

void MediationAdsAdapter::onAdLoaded(AdFormat format, const std::string& unitId) {
    OnLoadResult(TypeOf(format), unitId, true, nullptr);
}

void MediationAdsAdapter::onAdLoadFailed(AdFormat format, const std::string& unitId,
                                         platform::ads::ErrorCode code) {
    OnLoadResult(TypeOf(format), unitId, false, platform::ads::ErrorCodeName(code));
}

// --- banner

void MediationAdsAdapter::SetBannerPosition(BannerPosition position) {
    mBannerPosition = position;
}

void MediationAdsAdapter::ShowAdsBanner() {
    // The wish is recorded before the availability check. When no banner is ready the call ends
    // without an event, and OnLoadResult calls again once one has loaded.
    mBannerAdVisibility = true;
    if (mDefaultBannerAdList.empty() || !mDefaultBannerAdList.front()->_Available) return;
    if (platform::ads::MediationSdk* sdk = sdk_.get()) sdk->showBanner(mDefaultBannerAdList.front()->_Id);
    AdsManager::EventOnBannerAdsChanged.invoke(true);
}

void MediationAdsAdapter::HideAdsBanner() {
    mBannerAdVisibility = false;
    // Raised before the empty-list check, so listeners hear that the banner is off even when there
    // is no unit to hide.
    AdsManager::EventOnBannerAdsChanged.invoke(false);
    if (mDefaultBannerAdList.empty()) return;
    if (platform::ads::MediationSdk* sdk = sdk_.get()) sdk->hideBanner(mDefaultBannerAdList.front()->_Id);
}

// --- full-screen ads

AdStatusHandler* MediationAdsAdapter::BeginFullscreen(AdsType type, const std::string& adId,
                                                      ResultCallback callback,
                                                      std::vector<ResultCallback>& callbacks,
                                                      eng::RoutineHandle& timeout) {
    // An empty id takes the first available default unit; any other id must name a known handler.
    // When nothing is found, the return comes before the callbacks, the current unit or the timer
    // are touched.
    AdStatusHandler* unit = nullptr;
    if (adId.empty())
        unit = FirstAvailableDefault(type);
    else if (auto it = mAdDownloadHandler.find(adId); it != mAdDownloadHandler.end())
        unit = it->second.get();
    if (!unit) return nullptr;
    // Assignment replaces the whole list, so callbacks left from an earlier show are not called
    // with this one's result.
    callbacks = {std::move(callback)};
    mCurrentFullscreenAd = unit;
    // The old timer is stopped before its handle is overwritten; otherwise it would keep running
    // and could end the new show early.
    stopRoutine(timeout);
    timeout = startRoutine(CRShowTimeout(type == AdsType::RewardedVideo));
    return unit;
}

bool MediationAdsAdapter::ShowAdsInterstitial(ResultCallback callback, const std::string& adId) {
    platform::ads::MediationSdk* sdk = sdk_.get();
    if (!sdk || !IsInterstitialAdAvailable(adId)) return false;
    // The callback, current unit and time-out are in place before the SDK is told to show, so a
    // notice sent from inside showInterstitial finds them ready. Returning true means the show was
    // requested, not that the ad appeared; the callback tells that.
    AdStatusHandler* unit = BeginFullscreen(AdsType::Interstitial, adId, std::move(callback),
                                            mInterstitialAdCallback, mAdsInterstitialTimeoutThread);
    if (unit) sdk->showInterstitial(unit->_Id);
    return unit != nullptr;
}

bool MediationAdsAdapter::ShowAdsReward(ResultCallback callback, const std::string& adId) {
    platform::ads::MediationSdk* sdk = sdk_.get();
    if (!sdk || !IsRewardAdAvailable(adId)) return false;
    // Cleared before the show, so a reward left over from an earlier ad cannot count for this one.
    mHaveRewarded = false;
    AdStatusHandler* unit = BeginFullscreen(AdsType::RewardedVideo, adId, std::move(callback),
                                            mRewardAdCallback, mAdsRewardTimeoutThread);
    if (unit) sdk->showRewardedAd(unit->_Id);
    return unit != nullptr;
}

// Both limits must pass, so a slow or stalled game gets extra frames in which the display notice
// can arrive. At 60 frames a second, 7 s is about 420 frames and the second loop ends at once. At
// 10 frames a second only about 70 have passed, and it waits for 21 more, until the difference is
// 91.
eng::Routine MediationAdsAdapter::CRShowTimeout(bool rewarded) {
    const eng::Time& time = engine().time();
    const int64_t startFrame = time.frameCount;
    for (int i = 0; i < kTimeoutHalfSeconds; ++i)
        co_await eng::wait::realSeconds(0.5);
    while (time.frameCount - startFrame <= kTimeoutFrames)
        co_await eng::wait::nextFrame();
    // Never displayed: the same as a display failure of the current unit.
    if (rewarded) {
        // The handle is emptied first because RewardDisplayFailed stops whatever it holds, which
        // would be this very routine while it is running.
        mAdsRewardTimeoutThread = {};
        RewardDisplayFailed();
    } else {
        mAdsInterstitialTimeoutThread = {};
        InterstitialClosed(false);
    }
}

// Display ends the danger of a show that never starts, so the time-out of the matching type stops
// here. From now on the show lasts until the ad is hidden or reported as failed, with no limit on
// its length.
void MediationAdsAdapter::onAdDisplayed(AdFormat format, const std::string&) {
    if (format == AdFormat::Banner) return;
    SetVolume(false);
    mFullScreenAdShowing = true;
    if (format == AdFormat::Rewarded) {
        mHaveRewarded = false;
        stopRoutine(mAdsRewardTimeoutThread);
    } else {
        stopRoutine(mAdsInterstitialTimeoutThread);
    }
    AdsManager::EventOnFullScreenAdsShown.invoke();
}

// A failed banner display is ignored; the two full-screen formats finish with a false result.
void MediationAdsAdapter::onAdDisplayFailed(AdFormat format, const std::string&, platform::ads::ErrorCode) {
    if (format == AdFormat::Interstitial)
        InterstitialClosed(false);
    else if (format == AdFormat::Rewarded)
        RewardDisplayFailed();
}

void MediationAdsAdapter::onAdHidden(AdFormat format, const std::string&) {
    if (format == AdFormat::Interstitial) {
        InterstitialClosed(true);
        return;
    }
    if (format != AdFormat::Rewarded) return;
    // A rewarded ad does not go through EndFullscreen here, because that would run the callbacks
    // at once. Sound and unit are given back now, while the callbacks and mFullScreenAdShowing
    // wait for FinishReward.
    SetVolume(true);
    stopRoutine(mAdsRewardTimeoutThread);
    ReleaseCurrentFullscreenAd();
    if (mHaveRewarded) {
        FinishReward();
        return;
    }
    // Closed before the reward notice: it may still come. Until then an ad counts as up.
    stopRoutine(mDelayRewardCheckThread);
    mDelayRewardCheckThread = startRoutine(CRWaitForReward());
}

// Only the flag is set. If the notice comes before the ad closes, onAdHidden reads it; if it comes
// after, CRWaitForReward sees it at its next poll. Either order gives the same result.
void MediationAdsAdapter::onRewardReceived(const std::string&) {
    mHaveRewarded = true;
}

// Uses unscaled time, so a paused game does not stretch the wait. A reward that arrives 0.2 s
// after closing is seen at about the seventh poll, near 0.21 s. When the time runs out,
// FinishReward reports whatever the flag then says.
eng::Routine MediationAdsAdapter::CRWaitForReward() {
    const eng::Time& time = engine().time();
    const double start = time.unscaledTime;
    while (!mHaveRewarded && time.unscaledTime - start < kRewardWaitSeconds)
        co_await eng::wait::realSeconds(kRewardPollSeconds);
    // Emptied before FinishReward, which stops this handle and would otherwise stop the routine
    // that is calling it.
    mDelayRewardCheckThread = {};
    FinishReward();
}

// The adapter is at rest before any callback runs, so a callback may ask for the next ad.
void MediationAdsAdapter::EndFullscreen(eng::RoutineHandle& timeout, std::vector<ResultCallback>& callbacks,
                                        bool result) {
    SetVolume(true);
    // After a time-out the handle is already empty; after a notice from the SDK it may still hold
    // a running timer, which must not end a later show.
    stopRoutine(timeout);
    timeout = {};
    ReleaseCurrentFullscreenAd();
    mFullScreenAdShowing = false;
    Invoke(callbacks, result);
}

void MediationAdsAdapter::InterstitialClosed(bool shown) {
    EndFullscreen(mAdsInterstitialTimeoutThread, mInterstitialAdCallback, shown);
}

void MediationAdsAdapter::RewardDisplayFailed() {
    EndFullscreen(mAdsRewardTimeoutThread, mRewardAdCallback, false);
}

void MediationAdsAdapter::FinishReward() {
    stopRoutine(mDelayRewardCheckThread);
    mDelayRewardCheckThread = {};
    mFullScreenAdShowing = false;
    // The result is copied and the flag cleared before the callbacks run, so no reset here can
    // touch a show that one of them starts.
    const bool rewarded = mHaveRewarded;
    mHaveRewarded = false;
    Invoke(mRewardAdCallback, rewarded);
}

// The unit stops being available after a failed show as well as a finished one. The null check
// lets a second ending pass without effect.
void MediationAdsAdapter::ReleaseCurrentFullscreenAd() {
    if (!mCurrentFullscreenAd) return;
    mCurrentFullscreenAd->OnAdAvailabilityUpdate(false);
    mCurrentFullscreenAd = nullptr;
}

// --- clicks, revenue, user, sound

void MediationAdsAdapter::onAdClicked(AdFormat format, const std::string&) {
    if (auto* tracking = Analytics::TrackingManager::I()) tracking->TrackAdsClick(TypeOf(format));
}

void MediationAdsAdapter::onAdRevenuePaid(AdFormat format, const platform::ads::AdInfo& info) {
    // The currency is fixed here; only the amount and the network name come from the notice.
    TrackAdRevenue(TypeOf(format), info.revenue, info.networkName, "USD");
}

void MediationAdsAdapter::SetCustomUserId(const std::string& userId) {
    if (platform::ads::MediationSdk* sdk = sdk_.get()) sdk->setUserId(userId);
}

void MediationAdsAdapter::SetMute(bool mute) {
    // Stored even without an SDK, for onSdkInitialized to apply. This concerns the sound of the
    // ads, while SetVolume acts on the game's own mixer.
    mIsMuted = mute;
    if (platform::ads::MediationSdk* sdk = sdk_.get()) sdk->setMuted(mute);
}

void MediationAdsAdapter::SetVolume(bool on) {
    // Repeated calls must do nothing. A second silencing would save the silent level as
    // masterDbBefore_, and the game would then stay silent after the ad. With a master at -6 dB,
    // the first call saves -6 and the later restore sets -6 again.
    if (on == !gameSilenced_) return;
    gameSilenced_ = !on;
    eng::AudioSystem* audio = eng::AudioSystem::find(engine());
    if (!on) {
        silencedMixer_ = audio;
        if (!audio) return;
        masterDbBefore_ = audio->mixer().volume(audio->mixer().master());
        audio->mixer().setVolume(audio->mixer().master(), eng::kSilentDb);
    } else if (audio && audio == silencedMixer_.get()) {
        audio->mixer().setVolume(audio->mixer().master(), masterDbBefore_);
    }
}

void MediationAdsAdapter::StopShowRoutines() {
    stopRoutine(mAdsInterstitialTimeoutThread);
    stopRoutine(mAdsRewardTimeoutThread);
    stopRoutine(mDelayRewardCheckThread);
}

// Stops the routines that would resume on this object, gives the game its sound back if an ad was
// up, and takes the adapter off the SDK so that no notice reaches a destroyed listener. Callbacks
// still waiting are not run.
void MediationAdsAdapter::onDestroy() {
    StopShowRoutines();
    SetVolume(true);
    if (platform::ads::MediationSdk* sdk = sdk_.get()) sdk->setListener(nullptr);
}

} // namespace Orvane::Ads
