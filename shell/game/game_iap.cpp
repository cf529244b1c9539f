#include "shell/game/game_iap.h"

#include "engine/core/log.h"
#include "framework/ads/ads_manager.h"
#include "framework/core/save_game_manager.h"
#include "framework/ui/canvas_manager.h"

void GameIAP::HandleReward(const std::string& rewardName, int32_t) {
    if (rewardName != REMOVE_ADS_PACK) return;
    if (store_) store_->setInt(REMOVE_ADS_KEY, 1);
    if (auto* ads = Orvane::Ads::AdsManager::I()) {
        ads->PurchaseRemoveAds();
        ads->HideBanner();
    }
}

void GameIAP::onStart() {
    IAPManager::onStart();
    // The store remembers a purchase from the moment the player confirms it; a run that
    // ended before the reward was handed out (or a store flag that was lost) gets it now.
    const Orvane::IAP::PackageInfo* pack = GetActivePackage(REMOVE_ADS_PACK);
    if (!store_ || !pack || store_->getInt(REMOVE_ADS_KEY, 0) > 0 || !IsBoughtPackage(pack->StoreId()))
        return;
    eng::log::info("The store says \"{}\" was bought; handing out its reward again", pack->StoreId());
    HandleReward(REMOVE_ADS_PACK, 1);
    Orvane::SaveGameManager::I().Save(true, true, true);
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
