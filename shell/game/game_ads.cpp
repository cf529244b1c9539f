#include "shell/game/game_ads.h"

#include "data/remote/game_remote_config.h"
#include "framework/ads/base_ads_adapter.h"
#include "framework/ui/canvas_manager.h"

using Orvane::Ads::AdsManager;
using Orvane::Ads::BannerPosition;
using Orvane::UI::CanvasManager;

void GameAds::ShowRewardAds(std::function<void(bool)> callback, const std::string& location,
                            const std::string& item_type) {
    AdsManager* ads = AdsManager::I();
    if (!ads || !ads->IsRewardAvailable(location, "", false)) return;
    ads->ShowRewardVideo(std::move(callback), location, item_type, "", false);
}

void GameAds::ShowInterstitialAds(std::function<void()> callback, const std::string& location) {
    AdsManager* ads = GameRemoteConfig::UseInterAds ? AdsManager::I() : nullptr;
    if (!ads) {
        if (callback) callback();
        return;
    }
    ads->ShowInterstitial(
        [callback = std::move(callback)](bool) {
            if (callback) callback();
        },
        location, "");
}

bool GameAds::IsAdsRemoved() const {
    if (store_ && store_->getInt(REMOVE_ADS_FEATURE, 0) > 0) return true;
    return AdsManager::IsAdsRemoved();
}

bool GameAds::AdsRemoved() {
    AdsManager* ads = AdsManager::I();
    return ads && ads->IsAdsRemoved();
}

void GameAds::onEnable() {
    eng::Ref<GameAds> self(this);
    bannerListener_ = EventOnBannerAdsChanged.add([self](bool shown) {
        if (GameAds* ads = self.get()) ads->OnBannerChanged(shown);
    });
}

void GameAds::onDisable() {
    EventOnBannerAdsChanged.remove(bannerListener_);
    bannerListener_ = 0;
}

void GameAds::OnBannerChanged(bool shown) {
    const bool top = _DefaultBannerPosition == BannerPosition::Top ||
                     _DefaultBannerPosition == BannerPosition::TopLeft ||
                     _DefaultBannerPosition == BannerPosition::TopRight;
    if (shown)
        CanvasManager::SetAdsBannerSizeByRatio(1.0f / Orvane::Ads::BaseAdsAdapter::BANNER_RATIO, top);
    else
        CanvasManager::SetAdsBannerSize(0, top);
}

void GameAds::ShowSimpleLoadingScreen(bool show) {
    CanvasManager::ShowSystemLoadingPopup(show);
}
