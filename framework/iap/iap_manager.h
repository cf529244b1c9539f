#pragma once
// The framework's purchase manager, as a local stand-in with the final call signatures
// until the billing back-end lands. Its catalogue is the one package "removeads" priced
// by the settings "iap_local_removeads_price" and "iap_local_currency". A purchase shows
// an in-game confirm sheet ("BillingConfirm" with "buttonConfirmPurchase" and
// "buttonCancelPurchase"); the answer reaches the caller at the next frame, after the
// package's rewards went to HandleReward. Every purchase goes to the run's call record.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "framework/core/event.h"
#include "framework/core/singleton.h"

namespace Orvane::IAP {

struct RewardInfo {
    std::string Name;
    int32_t Amount = 0;
};

struct PackageInfo {
    std::string PackageName;
    std::string Title;
    double Price = 0;
    std::string Currency;
    std::vector<RewardInfo> Rewards;
    std::string DisplayPrice; // "$2.99" for dollars, else "2.99 EUR"
};

class IAPManager : public eng::Component, public SingletonMono<IAPManager> {
  public:
    static constexpr const char* kSingletonName = "IAPManager";
    static constexpr const char* kConfirmSheet = "BillingConfirm";
    using PurchaseCallback = std::function<void(bool success, const std::string& message)>;

    // Raised when the catalogue's prices change.
    static inline Event<> EventOnIAPPackRefreshed;

    static void RegisterSettings(eng::Settings& settings);
    static std::string FormatPrice(double price, const std::string& currency);

    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<IAPManager>(*this); }

    // The package under that name with its current price; null when the catalogue has none.
    const PackageInfo* GetActivePackage(const std::string& packageName) const;
    // Asks the player to confirm; callback runs once with the result. A second purchase
    // while one is open fails at once ("a purchase is already in progress").
    void PurchaseItem(const std::string& packageName, PurchaseCallback callback, const std::string& location);
    bool IsPurchasing() const { return static_cast<bool>(callback_); }

    // What a delivered reward does; the game's subclass says.
    virtual void HandleReward(const std::string& rewardName, int32_t rewardAmount);

  protected:
    void onCreate() override;
    void onUpdate(float dt) override;

  private:
    void answer(bool success, const std::string& message);

    std::map<std::string, PackageInfo> packages_;
    PurchaseCallback callback_;
    std::string package_;
    std::string location_;
    eng::Ref<eng::SceneObject> sheet_;
    int pending_ = 0; // 1 bought, -1 cancelled: answered at the next frame
};

} // namespace Orvane::IAP
