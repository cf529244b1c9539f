#pragma once
// The game's ad policy over the framework's ads manager: the only ad calls game code makes.
// It also keeps the UI in step with the ads: the banner strip at the bottom of the screen
// is left to the banner while one shows, and the system loading cover stands behind a
// rewarded ad.
#include <functional>
#include <string>

#include "data/store/record_store.h"
#include "framework/ads/ads_manager.h"

class GameAds : public Orvane::Ads::AdsManager {
  public:
    static constexpr const char* REMOVE_ADS_FEATURE = "remove_ads_feature"; // preferences int

    explicit GameAds(RecordStore* store = nullptr) : store_(store) {}
    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<GameAds>(*this); }

    // A rewarded video when one is ready; the callback's bool is true only when the reward
    // was earned. When none is ready nothing happens and the callback is never called.
    static void ShowRewardAds(std::function<void(bool)> callback, const std::string& location,
                              const std::string& item_type);
    // Runs the callback exactly once: at once when interstitials are switched off, else
    // when the interstitial closes or fails (or at once when none can be shown).
    static void ShowInterstitialAds(std::function<void()> callback, const std::string& location);

    // True after the remove-ads purchase (the preference) or the framework's own flag.
    bool IsAdsRemoved() const override;
    // The live manager's answer (false without one).
    static bool AdsRemoved();
    // Loads the record, then puts the remove-ads purchase back wherever it went missing:
    // it is kept both here and in the store, and one of them may have started anew.
    void SetData(const std::string& json) override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void ShowSimpleLoadingScreen(bool show) override;

  private:
    void OnBannerChanged(bool shown);

    RecordStore* store_;
    int bannerListener_ = 0;
};
