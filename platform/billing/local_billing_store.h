#pragma once
// The phone store's billing package, as a local stand-in. Products and their localised
// prices arrive a short while after Start(); a purchase shows an in-game confirm sheet
// ("BillingConfirm" with "buttonBuy" and "buttonCancel"). Every answer is reported from a
// worker thread, as the store's own callbacks are: the caller moves it to the main thread.
// Bought non-consumables are remembered in the preferences store.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/prefs.h"
#include "engine/core/settings.h"

namespace platform::Billing {

enum class ProductKind { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct ProductDef {
    std::string id;
    ProductKind kind = ProductKind::NonConsumable;
    double price = 0;     // the catalogue's price, used when the settings name none
    std::string currency; // the catalogue's currency, likewise
};

struct ProductData {
    std::string id;
    ProductKind kind = ProductKind::NonConsumable;
    double price = 0;
    std::string currency;
};

struct LocalBillingDef {
    float delaySeconds = 0.2f; // real seconds before the products are known
    std::string currency;      // empty: each product's own
    eng::Json prices;          // store id -> price; missing ids keep their own
    static constexpr const char* kDelaySetting = "billing_local_delay";
    static constexpr const char* kCurrencySetting = "billing_local_currency";
    static constexpr const char* kPricesSetting = "billing_local_prices";
    static constexpr const char* kOwnedKey = "billing_owned_products"; // preferences string
    static void RegisterSettings(eng::Settings& settings);
    static LocalBillingDef FromSettings(const eng::Settings& settings);
};

// The store's notices. Called on a worker thread.
struct BillingListener {
    std::function<void(std::vector<ProductData>)> onProductsReady;
    std::function<void(std::string id)> onPurchaseSucceeded;
    std::function<void(std::string id, std::string message)> onPurchaseFailed;
};

class LocalBillingStore {
  public:
    static constexpr const char* kConfirmSheet = "BillingConfirm";

    LocalBillingStore(LocalBillingDef def, eng::Prefs* prefs, BillingListener listener);
    ~LocalBillingStore(); // waits for the worker threads
    LocalBillingStore(const LocalBillingStore&) = delete;
    LocalBillingStore& operator=(const LocalBillingStore&) = delete;

    void AddProductGroup(const std::string& group, std::vector<ProductDef> products);
    // Products and prices are reported after the delay.
    void Start();
    // Shows the confirm sheet under parent (main thread). An unknown product, or a second
    // purchase while the sheet is up, fails at once.
    void Purchase(const std::string& id, eng::SceneObject* parent);
    // The player's answer to the open sheet (its buttons call this).
    void Answer(bool buy);
    bool IsOwned(const std::string& id) const;
    bool IsReady() const;
    // The product's data once ready; false before, or for an unknown id.
    bool GetProductInfo(const std::string& id, ProductData& out) const;
    bool IsSheetOpen() const { return sheet_.get() != nullptr; }
    // Blocks until every notice reported so far (the products after Start, a purchase's
    // answer) has been handed to the listener, for at most timeout; false on time-out.
    // The notices come on real time, so a caller waits on this, not on frames.
    bool WaitForAnswers(std::chrono::milliseconds timeout) const;

  private:
    void report(std::function<void()> notice);
    void remember(const std::string& id);
    bool findProduct(const std::string& id, ProductData& out) const;

    LocalBillingDef def_;
    eng::Prefs* prefs_;
    BillingListener listener_;
    std::map<std::string, ProductData> products_;
    bool ready_ = false;
    mutable std::mutex mutex_; // products_ and ready_ are filled by the worker
    std::condition_variable stopSignal_;
    mutable std::condition_variable answered_;
    int answering_ = 0; // notices reported and not yet handed over
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    eng::Ref<eng::SceneObject> sheet_;
    std::string pending_; // the product on the open sheet
    std::vector<std::string> owned_;
};

} // namespace platform::Billing
