/*
 * Puts the game's own rules between its code and the ads manager: rewarded videos need one ready,
 * interstitials obey a remote switch, and banner changes resize the strip the UI leaves free. The
 * remove-ads purchase lives in both the store flag and the ads record; IsAdsRemoved accepts
 * either, and SetData repairs the side that lacks it.
 */
#include "shell/game/game_ads.h"

#include "data/remote/game_remote_config.h"
#include "engine/core/log.h"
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
    // The switch being off and the manager being absent share the null path, so the caller's flow
    // continues either way.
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

void GameAds::SetData(const std::string& json) {
    AdsManager::SetData(json);
    // The base call above comes first so that the comparison sees the loaded record.
    if (!store_ || !mSaveData) return;
    const bool inStore = store_->getInt(REMOVE_ADS_FEATURE, 0) > 0;
    if (mSaveData->RemoveAds && !inStore) {
        eng::log::info("The ads record says ads were bought off; the store's flag is set again");
        store_->setInt(REMOVE_ADS_FEATURE, 1);
    } else if (inStore && !mSaveData->RemoveAds) {
        // Store flag 1 with an unmarked record lands here; DataChanged marks the repaired record
        // for saving. When both sides agree, nothing is written.
        eng::log::info("The store says ads were bought off; the ads record is marked again");
        mSaveData->RemoveAds = true;
        DataChanged = true;
    }
}

bool GameAds::AdsRemoved() {
    AdsManager* ads = AdsManager::I();
    return ads && ads->IsAdsRemoved();
}

void GameAds::onEnable() {
    // The listener holds a Ref rather than a bare pointer, so an event arriving after the
    // component is gone does nothing.
    eng::Ref<GameAds> self(this);
    bannerListener_ = EventOnBannerAdsChanged.add([self](bool shown) {
        if (GameAds* ads = self.get()) ads->OnBannerChanged(shown);
    });
}

void GameAds::onDisable() {
    // Without this removal, enabling again would add a second listener and lose the id of the
    // first.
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
