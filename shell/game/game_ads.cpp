#include "shell/game/game_ads.h"

#include "data/remote/game_remote_config.h"

using Orvane::Ads::AdsManager;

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
