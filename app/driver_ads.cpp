/*
 * Reports the ad state and drives the local test ad. The state provider and the "ad" command share
 * adsState, so the command answers with the same object a later state request shows. Waiting and
 * watching work by running game frames from inside the handler, and the SDK is asked for its ad
 * again after each frame because a frame can end it.
 */
#include "app/driver_ads.h"

#include "framework/ads/ads_manager.h"
#include "framework/ads/mediation_ads_adapter.h"
#include "platform/ads/local_mediation_sdk.h"

namespace app {

using eng::Json;
using Orvane::Ads::AdsManager;
using Orvane::Ads::AdsType;
using platform::ads::LocalMediationSdk;

namespace {

constexpr int kDisplayWaitFrames = 3;      // a requested ad appears on the next frame
constexpr int kWatchFramesPerSecond = 240; // bounds the watch for frames of 1/240 s or longer

// Null when the current SDK is of another kind or there is none; callers test for it.
LocalMediationSdk* localSdk() {
    return dynamic_cast<LocalMediationSdk*>(platform::ads::MediationSdk::current());
}

bool adUp(const LocalMediationSdk& sdk) {
    return sdk.testAd() && sdk.testAd()->displayed;
}

// The manager, the SDK, its ad and the adapter may each be null. Their fields then take resting
// values, so the object has the same keys in every run.
Json adsState() {
    Json ads = Json::object();
    const AdsManager* m = AdsManager::Find();
    const LocalMediationSdk* sdk = localSdk();
    const platform::ads::TestAdState* ad = sdk ? sdk->testAd() : nullptr;
    ads["fullScreen"] = m && m->IsFullscreenAdShowing();
    // Null without an ad; a format other than Rewarded is reported as interstitial.
    ads["kind"] =
        ad ? Json(ad->format == platform::ads::AdFormat::Rewarded ? "rewarded" : "interstitial") : Json();
    ads["displayed"] = ad && ad->displayed;
    ads["timeLeft"] = ad ? ad->timeLeft : 0.0;
    ads["banner"] = sdk && sdk->bannerShown();
    Json load = Json::object();
    const Orvane::Ads::MediationAdsAdapter* adapter = m ? m->Adapter() : nullptr;
    for (int t = 0; t < Orvane::Ads::kAdsTypeCount; ++t) {
        const auto type = static_cast<AdsType>(t);
        load[ToString(type)] =
            ToString(adapter ? adapter->GetCurrentAdsLoadState(type) : Orvane::Ads::AdsLoadState::Idle);
    }
    ads["load"] = load;
    ads["removed"] = m && m->IsAdsRemoved();
    ads["rewardAdsViewed"] = m ? m->GetRewardAdsViewNumber() : 0;
    return ads;
}

} // namespace

// runFrame is copied into the handler, which runs long after this call has returned.
void addAdsCommands(Driver& d, const std::function<void()>& runFrame) {
    d.addState([](Json& s) { s["ads"] = adsState(); });

    d.addCommand("ad", [runFrame](const Json& req, Json& a) {
        const std::string action = argString(req, "action");
        if (action != "watch" && action != "close" && action != "click")
            throw DriverError("ad: 'action' must be watch, close or click, not '" + action + "'");
        LocalMediationSdk* sdk = localSdk();
        if (!sdk) throw DriverError("ad: this run has no local ad network");
        // Gives a requested ad up to three frames to appear, and stops at once when there is no ad
        // or it is marked as never displaying.
        for (int i = 0;
             i < kDisplayWaitFrames && !adUp(*sdk) && sdk->testAd() && !sdk->testAd()->neverDisplays; ++i)
            runFrame();
        if (!adUp(*sdk)) throw DriverError("ad: no test ad is on screen");
        if (action == "click") {
            sdk->clickAd();
        } else if (action == "close") {
            sdk->closeAd();
        } else {
            // Stay until the countdown is over, then close it if it did not close itself.
            const int most =
                static_cast<int>(sdk->testAd()->timeLeft * kWatchFramesPerSecond) + kWatchFramesPerSecond;
            // The limit keeps a countdown that does not move from holding the request forever: 5
            // seconds left allows 5 * 240 + 240 = 1440 frames. adUp is tested first because
            // testAd() may be null once the ad has gone.
            for (int i = 0; i < most && adUp(*sdk) && sdk->testAd()->timeLeft > 0; ++i)
                runFrame();
            if (adUp(*sdk) && sdk->testAd()->timeLeft > 0)
                throw DriverError("ad: the test ad's countdown did not end");
            // An ad that closed itself during the watch is left alone.
            if (adUp(*sdk)) sdk->closeAd();
        }
        a["ads"] = adsState();
    });
}

} // namespace app
