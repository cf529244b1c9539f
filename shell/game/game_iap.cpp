#include "shell/game/game_iap.h"

#include "framework/ads/ads_manager.h"
#include "framework/ui/canvas_manager.h"

void GameIAP::HandleReward(const std::string& rewardName, int32_t) {
    if (rewardName != REMOVE_ADS_PACK) return;
    if (store_) store_->setInt(REMOVE_ADS_KEY, 1);
    if (auto* ads = Orvane::Ads::AdsManager::I()) {
        ads->PurchaseRemoveAds();
        ads->HideBanner();
    }
}

void GameIAP::ShowLoadingPopup() {
    Orvane::UI::CanvasManager::ShowSystemLoadingPopup(true);
}

void GameIAP::HideLoadingPopup() {
    Orvane::UI::CanvasManager::ShowSystemLoadingPopup(false);
}

bool GameIAP::IsRemoveAds() {
    auto* iap = dynamic_cast<GameIAP*>(Orvane::IAP::IAPManager::Find());
    return iap && iap->store_ && iap->store_->getInt(REMOVE_ADS_KEY, 0) > 0;
}
