#pragma once
// The framework's purchase manager. It reads the catalogue ("iap_packages"), groups store
// products into packages with price variants, buys through a billing back-end, hands the
// bought package's rewards to HandleReward, saves the game, reports the purchase to the
// tracking manager and answers the caller.
//
// Grouping: a store id one '.'-part longer than the others is a price variant of the id
// made of its first four parts ("a.b.c.removeads.sale" -> "a.b.c.removeads"); the base
// product is the variant shown.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "framework/core/event.h"
#include "framework/core/singleton.h"
#include "framework/iap/billing_package_wrapper.h"
#include "framework/iap/package_info.h"

namespace Orvane::IAP {

// The catalogue's maps, built once from the package list.
struct Catalogue {
    std::map<std::string, PackageInfo> packages;      // package name -> entry
    std::map<std::string, std::string> idToName;      // store id -> package name
    std::map<std::string, std::string> idToGroupName; // store id -> package name of its group
    std::map<std::string, ActivePackageInfo> groups;  // package name of a group -> group
    static Catalogue Build(const std::vector<PackageInfo>& list);
};

class IAPManager : public eng::Component, public SingletonMono<IAPManager> {
  public:
    static constexpr const char* kSingletonName = "IAPManager";
    static constexpr float kLoadingTimeout = 10.0f; // real seconds
    using PurchaseCallback = std::function<void(bool success, const std::string& message)>;

    // Raised after the package state changed (prices arrived, a purchase was delivered).
    static inline Event<> EventOnIAPPackRefreshed;

    static void RegisterSettings(eng::Settings& settings);
    // "$2.99" for dollars, else "2.99 EUR".
    static std::string FormatPrice(double price, const std::string& currency);

    std::unique_ptr<eng::Component> clone() const override { return std::make_unique<IAPManager>(); }

    eBillingSystem BillingSystemType = eBillingSystem::BillingPackage;
    bool ShowSimpleLoadingScreen_ = false;
    // The catalogue; empty: the "iap_packages" setting (read on creation).
    std::vector<PackageInfo> Config;

    // Buys the active variant of the group packageName. The callback answers once the
    // store did; (false, message) for an unknown package or a failed purchase.
    virtual void PurchaseItem(const std::string& packageName, PurchaseCallback callback,
                              const std::string& purchaseLocation);
    bool IsBoughtPackage(const std::string& productID) const;
    const PackageInfo* PackageIdentifierToPackageInfo(const std::string& id,
                                                      bool defaultPackage = false) const;
    const ActivePackageInfo* PackageIdentifierToActivePackage(const std::string& id) const;
    // The current variant of the group packageName; null when there is none.
    const PackageInfo* GetActivePackage(const std::string& packageName) const;
    void UpdatePrice(const std::string& identifier, double newPrice, const std::string& newCurrency);
    // Re-grants restorable rewards of bought packages; false without a billing back-end.
    bool RestorePurchase();
    virtual void HandleReward(const std::string& rewardName, int32_t rewardAmount);
    virtual bool CanRestoreReward(const std::string&) const { return false; }
    // group package name -> store id of the variant to show.
    virtual void SetActivePackages(const std::map<std::string, std::string>& newList);
    virtual void ShowLoadingPopup() {}
    virtual void HideLoadingPopup() {}
    bool IsPurchasing() const { return static_cast<bool>(mCallback); }
    const std::string& LastPackId() const { return mLastPackId; }
    const std::map<std::string, PackageInfo>& DefaultPackages() const { return mCatalogue.packages; }

    // The back-end's answers, on the main thread.
    void OnPurchaseSucceeded(const std::string& id);
    void OnPurchaseFailed(const std::string& id, const std::string& message);
    void OnIAPPackRefreshed();

    // Blocks until the back-end's answers so far are queued for the main thread (they
    // arrive in the frame after); false on time-out. True without a back-end.
    bool WaitForStoreAnswers(std::chrono::milliseconds timeout) const {
        return !mBillingSystem || mBillingSystem->WaitForAnswers(timeout);
    }
    // Replaces the back-end (tests); null: none.
    void SetBillingSystem(std::unique_ptr<IAPBaseWrapper> billing) { mBillingSystem = std::move(billing); }

  protected:
    void onCreate() override;
    void onUpdate(float dt) override;
    void onDestroy() override;
    void RestoreReward(const std::string& name, int32_t amount);

  private:
    void deliver(const std::string& id);
    void stopLoading();

    std::unique_ptr<IAPBaseWrapper> mBillingSystem;
    PurchaseCallback mCallback;
    std::string mPurchaseLocation;
    Catalogue mCatalogue; // mDefaultPackages and the maps
    std::map<std::string, PackageInfo> mCurrentPackages;
    std::string mLastPackId;
    double loadingUntil_ = -1;           // real time the loading popup goes down; < 0: none
    std::vector<std::string> toDeliver_; // bought ids, delivered at the next frame
};

} // namespace Orvane::IAP
