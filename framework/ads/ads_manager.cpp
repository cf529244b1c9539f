#include "framework/ads/ads_manager.h"

#include "framework/ads/test_ad_view.h"
#include "framework/core/call_record.h"
#include "framework/core/utility.h"

namespace Orvane::Ads {
namespace {

constexpr const char* kFill = "ads_local_fill";
constexpr const char* kRewardSeconds = "ads_local_reward_seconds";

void record(const std::string& name, eng::Json params = eng::Json::object()) {
    CallRecord::global().add("ad", name, std::move(params));
}

} // namespace

void AdsManager::RegisterSettings(eng::Settings& settings) {
    settings.setDefault(kFill, true);
    settings.setDefault(kRewardSeconds, 3.0);
}

void AdsManager::ShowBanner() {
    record("ShowBanner", {{"removed", IsAdsRemoved()}});
    if (IsAdsRemoved() || bannerVisible_) return;
    bannerVisible_ = true;
    EventOnBannerAdsChanged.invoke(true);
}

void AdsManager::HideBanner() {
    record("HideBanner");
    if (!bannerVisible_) return;
    bannerVisible_ = false;
    EventOnBannerAdsChanged.invoke(false);
}

bool AdsManager::IsInterstitialAvailabie(const std::string&) const {
    return eng::Settings::global().getBool(kFill, true) && Utility::HasInternet() && !fullScreenAdShowing_;
}

bool AdsManager::ShowInterstitial(std::function<void(bool)> callback, const std::string& reason,
                                  const std::string& placement) {
    const bool shown = IsInterstitialAvailabie(placement);
    record("ShowInterstitial", {{"location", reason}, {"placement", placement}, {"shown", shown}});
    if (shown) EventOnFullScreenAdsShown.invoke();
    if (callback) callback(shown);
    return shown;
}

bool AdsManager::IsRewardAvailable(const std::string&, const std::string&, bool) const {
    return eng::Settings::global().getBool(kFill, true) && Utility::HasInternet() && !fullScreenAdShowing_;
}

bool AdsManager::ShowRewardVideo(std::function<void(bool)> callback, const std::string& location,
                                 const std::string& item_type, const std::string& placement, bool rewardAdOnly) {
    const bool available = IsRewardAvailable(location, placement, rewardAdOnly) && object() && object()->scene();
    record("ShowRewardVideo", {{"location", location}, {"item_type", item_type}, {"shown", available}});
    if (!available) return false;
    fullScreenAdShowing_ = true;
    rewardCallback_ = std::move(callback);
    rewardLocation_ = location;
    const float seconds = std::max(0.1f, eng::Settings::global().getFloat(kRewardSeconds, 3.0f));
    adView_ = TestAdView::Create(*object()->scene(), *this, seconds)->object();
    EventOnFullScreenAdsShown.invoke();
    return true;
}

void AdsManager::finishRewardAd(bool watched) {
    if (!fullScreenAdShowing_) return;
    fullScreenAdShowing_ = false;
    if (watched) ++rewardAdsViewed_;
    if (eng::SceneObject* v = adView_.get()) eng::destroy(v);
    adView_ = nullptr;
    record("RewardResult", {{"location", rewardLocation_}, {"watched", watched}});
    auto cb = std::move(rewardCallback_);
    rewardCallback_ = nullptr;
    if (cb) cb(watched);
}

} // namespace Orvane::Ads
