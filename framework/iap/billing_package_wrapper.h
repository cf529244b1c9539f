#pragma once
// The purchase manager's billing back-ends: IAPBaseWrapper is what the manager asks of
// one; BillingPackageWrapper drives the platform's billing package. The package answers
// on a worker thread; the wrapper moves every answer to the main thread through the
// dispatcher before the manager hears it.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "platform/billing/local_billing_store.h"

namespace Orvane::IAP {

class IAPManager;

class IAPBaseWrapper {
  public:
    virtual ~IAPBaseWrapper() = default;
    virtual void PurchaseItem(const std::string& id) = 0;
    virtual bool IsBoughtPackage(const std::string& id) const = 0;
    virtual bool GetProductInfo(const std::string& id, ::platform::Billing::ProductData& out) const = 0;
    // Blocks until the back-end's answers so far are on their way to the main thread, for
    // at most timeout; false on time-out.
    virtual bool WaitForAnswers(std::chrono::milliseconds) const { return true; }
};

class BillingPackageWrapper : public IAPBaseWrapper {
  public:
    // Describes the manager's catalogue to the package as the group "default" and starts it.
    explicit BillingPackageWrapper(IAPManager& manager);
    void PurchaseItem(const std::string& id) override;
    bool IsBoughtPackage(const std::string& id) const override;
    bool GetProductInfo(const std::string& id, ::platform::Billing::ProductData& out) const override;
    bool WaitForAnswers(std::chrono::milliseconds timeout) const override;

  private:
    eng::Ref<IAPManager> manager_;
    std::unique_ptr<::platform::Billing::LocalBillingStore> store_;
};

} // namespace Orvane::IAP
