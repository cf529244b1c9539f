/*
 * Runs the manager's purchases through the platform's local billing store. Construction wires
 * three callbacks, turns the manager's catalogue into store products and starts the store; after
 * that, purchases and ownership questions go straight to the store. Its answers come back as
 * queued main-thread tasks that update prices or report a purchase's outcome to the manager.
 */
#include "framework/iap/billing_package_wrapper.h"

#include "framework/core/main_thread_dispatcher.h"
#include "framework/core/player_prefs.h"
#include "framework/iap/iap_manager.h"

namespace Orvane::IAP {

using ::platform::Billing::BillingListener;
using ::platform::Billing::ProductData;

BillingPackageWrapper::BillingPackageWrapper(IAPManager& manager) : manager_(&manager) {
    BillingListener listener;
    // The manager may be gone by the time the main thread runs the notice.
    eng::Ref<IAPManager> m = manager_;
    // The list is moved into the queued task because the callback's parameter is gone by the time
    // the task runs. All prices are applied before the single refresh, so its listeners see the
    // whole new list.
    listener.onProductsReady = [m](std::vector<ProductData> products) {
        MainThreadDispatcher::Enqueue([m, products = std::move(products)] {
            IAPManager* iap = m.get();
            if (!iap) return;
            for (const ProductData& p : products)
                iap->UpdatePrice(p.id, p.price, p.currency);
            iap->OnIAPPackRefreshed();
        });
    };
    listener.onPurchaseSucceeded = [m](std::string id) {
        MainThreadDispatcher::Enqueue([m, id = std::move(id)] {
            if (IAPManager* iap = m.get()) iap->OnPurchaseSucceeded(id);
        });
    };
    listener.onPurchaseFailed = [m](std::string id, std::string message) {
        MainThreadDispatcher::Enqueue([m, id = std::move(id), message = std::move(message)] {
            if (IAPManager* iap = m.get()) iap->OnPurchaseFailed(id, message);
        });
    };
    store_ = std::make_unique<::platform::Billing::LocalBillingStore>(
        ::platform::Billing::LocalBillingDef::FromSettings(eng::Settings::global()), &PlayerPrefs::Store(),
        std::move(listener));
    // The type is cast by number, so eProductType and the store's ProductKind must keep matching
    // values. The manager's catalogue has to be built before this constructor runs, since it is
    // read here.
    std::vector<::platform::Billing::ProductDef> products;
    for (const auto& [name, p] : manager.DefaultPackages())
        products.push_back(
            {p.StoreId(), static_cast<::platform::Billing::ProductKind>(p.Type), p.Price, p.Currency});
    store_->AddProductGroup("default", std::move(products));
    store_->Start();
}

void BillingPackageWrapper::PurchaseItem(const std::string& id) {
    IAPManager* m = manager_.get();
    // The store gets a null object once the manager is gone.
    store_->Purchase(id, m ? m->object() : nullptr);
}

bool BillingPackageWrapper::IsBoughtPackage(const std::string& id) const {
    return store_->IsOwned(id);
}

bool BillingPackageWrapper::WaitForAnswers(std::chrono::milliseconds timeout) const {
    return store_->WaitForAnswers(timeout);
}

bool BillingPackageWrapper::GetProductInfo(const std::string& id, ProductData& out) const {
    return store_->GetProductInfo(id, out);
}

} // namespace Orvane::IAP
