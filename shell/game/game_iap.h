#pragma once
// The game's purchases: the only reward is "removeads", which turns advertising off.
#include "data/store/record_store.h"
#include "framework/iap/iap_manager.h"

class GameIAP : public Orvane::IAP::IAPManager {
  public:
    static constexpr const char* REMOVE_ADS_PACK = "removeads";
    static constexpr const char* REMOVE_ADS_KEY = "remove_ads_feature";

    explicit GameIAP(RecordStore* store = nullptr) : store_(store) {}
    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<GameIAP>(store_); }

    // Stores the flag and hides the banner for "removeads"; other rewards are ignored.
    void HandleReward(const std::string& rewardName, int32_t rewardAmount) override;
    void ShowLoadingPopup() override;
    void HideLoadingPopup() override;
    // The live purchase manager's store says ads were bought off.
    static bool IsRemoveAds();

  protected:
    void onStart() override;

  private:
    RecordStore* store_;
};
