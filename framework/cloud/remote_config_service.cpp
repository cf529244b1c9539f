/*
 * Drives the remote values from SDK start to the managers that use them. Start-up registers for
 * pause notices and waits for the SDK; setting the defaults then opens the way for fetches. A
 * finished fetch either activates its values and queues their application on the main thread, or
 * moves mLastLoadTime to choose when the next one may run. The mIsLoading flag keeps fetches from
 * overlapping, so each way out of a fetch has to clear it.
 */
#include "framework/cloud/remote_config_service.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "framework/ads/ads_manager.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/cloud/cloud_service_instance.h"
#include "framework/core/application_pause.h"
#include "framework/core/main_thread_dispatcher.h"
#include "framework/core/utility.h"
#include "framework/promo/orvane_promo_manager.h"

namespace Orvane::CloudService {

void RemoteConfigService::onStart() {
    // The listener captures a raw this, so onDestroy has to remove it; the SDK callbacks hold a
    // Ref instead and test it, because they may answer after the component is gone.
    pauseListener_ = ApplicationPause::EventOnPause.add([this](bool paused) { OnApplicationPause(paused); });
    eng::Ref<RemoteConfigService> self(this);
    CloudServiceInstance::ChecAndTryInit([self] {
        if (RemoteConfigService* s = self.get()) s->Init();
    });
}

void RemoteConfigService::onDestroy() {
    ApplicationPause::EventOnPause.remove(pauseListener_);
}

void RemoteConfigService::Init() {
    SetupDefaultConfig({});
}

void RemoteConfigService::SetupDefaultConfig(std::map<std::string, std::string> defaults) {
    // Without an instance mInited stays false, and FetchDataAsync returns early until a later
    // setup succeeds.
    if (!CloudServiceInstance::HasInstance()) return;
    eng::Ref<RemoteConfigService> self(this);
    CloudServiceInstance::sInstance->setDefaults(std::move(defaults), [self] {
        RemoteConfigService* s = self.get();
        if (!s) return;
        s->mInited = true;
        s->FetchDataAsync();
    });
}

void RemoteConfigService::FetchDataAsync() {
    if (!mInited || mIsLoading) return;
    // The start value of mLastLoadTime lies far in the past, so the first fetch passes. After a
    // success at time 1000 the next is allowed from 44200.
    if (Utility::GetCurrentTimeSecond() < mLastLoadTime + LoadSuccessCooldownTime) return;
    if (!CloudServiceInstance::HasInstance()) return;
    mIsLoading = true;
    eng::Ref<RemoteConfigService> self(this);
    CloudServiceInstance::sInstance->fetch([self] {
        if (RemoteConfigService* s = self.get()) s->FetchComplete();
    });
}

void RemoteConfigService::FetchComplete() {
    if (!CloudServiceInstance::HasInstance()) {
        mIsLoading = false;
        return;
    }
    platform::CloudSdk* sdk = CloudServiceInstance::sInstance;
    const platform::FetchInfo info = sdk->fetchInfo();
    const double now = Utility::GetCurrentTimeSecond();
    switch (info.status) {
    case platform::LastFetchStatus::Success: {
        eng::Ref<RemoteConfigService> self(this);
        // The loading flag stays set until activation answers, which keeps a resume in between
        // from starting a second fetch.
        sdk->activate([self](bool) {
            RemoteConfigService* s = self.get();
            if (!s) return;
            s->mIsLoading = false;
            s->mLoadSuccess = true;
            MainThreadDispatcher::I(); // there must be one to run the queued work
            MainThreadDispatcher::Enqueue(std::function<void()>([self] {
                if (RemoteConfigService* live = self.get()) live->UpdateGameParams();
            }));
            s->mLastLoadTime = Utility::GetCurrentTimeSecond();
        });
        return;
    }
    case platform::LastFetchStatus::Failure:
        ReportFailure(platform::toString(info.reason));
        // The cooldown test adds LoadSuccessCooldownTime, so it is subtracted here to make the sum
        // land on the wanted moment. For an error at time 50000 the stored value is 50000 + 300 -
        // 43200 = 7100, and the next fetch is allowed from 50300. The throttle end is in Unix
        // seconds and is first shifted to the framework clock.
        if (info.reason == platform::FetchFailureReason::Throttled)
            mLastLoadTime =
                info.throttleEndUnixSeconds + Utility::kUnixEpochSeconds - LoadSuccessCooldownTime;
        else if (info.reason == platform::FetchFailureReason::Error)
            mLastLoadTime = now + kErrorRetryDelay - LoadSuccessCooldownTime;
        mIsLoading = false;
        return;
    case platform::LastFetchStatus::Pending:
        mLastLoadTime = now + kErrorRetryDelay;
        mIsLoading = false;
        return;
    }
}

void RemoteConfigService::ReportFailure(const char* reason) {
    if (auto* tracking = Analytics::TrackingManager::Find())
        tracking->TrackEvent("REMOTE_CONFIG_FAIL", "reason", std::string(reason));
}

std::optional<RemoteConfigDataHelper> RemoteConfigService::GetValue(const std::string& key) const {
    if (!CloudServiceInstance::HasInstance()) return std::nullopt;
    platform::ConfigValue v = CloudServiceInstance::sInstance->getValue(key);
    // A value from any other source, such as the defaults, counts as not set, so UpdateGameParams
    // skips its key.
    if (v.source != platform::ConfigSource::Remote) return std::nullopt;
    return RemoteConfigDataHelper(std::move(v));
}

// Each key is applied on its own: a missing value or an absent manager skips that key and the rest
// still run.
void RemoteConfigService::UpdateGameParams() {
    if (auto v = GetValue(ADS_INTERSTITIAL_FOR_REWARD))
        if (auto* ads = Ads::AdsManager::Find()) ads->SetUseInterstitialForReward(v->GetBooleanValue());
    if (auto v = GetValue(AF_CUSTOM_EVENT))
        if (auto* tracking = Analytics::TrackingManager::Find())
            tracking->UpdateCustomRuleData(v->GetStringValue());
    if (auto v = GetValue(ADS_DOWNLOAD_TIMEOUT))
        if (auto* ads = Ads::AdsManager::Find()) {
            // Limits the 64-bit value before the cast to int, so 5000000000 becomes 2147483647
            // instead of wrapping.
            constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
            ads->SetAdsDownloadTimeout(static_cast<int>(std::clamp(v->GetLongValue(), lo, hi)));
        }
    if (auto v = GetValue(ACROSS_PROMO))
        if (auto* promo = Promo::OrvanePromoManager::Find()) promo->OnReceivePromoData(v->GetStringValue());
}

void RemoteConfigService::OnApplicationPause(bool paused) {
    if (!paused) FetchDataAsync();
}

} // namespace Orvane::CloudService
