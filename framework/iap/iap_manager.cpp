/*
 * Builds the purchase catalogue and carries a purchase from click to reward. Creation groups the
 * products and then starts the back-end. A purchase stores its callback and location, asks the
 * back-end and may raise a loading popup; a success is queued for a later update, which grants the
 * rewards, saves, answers the caller and raises the refresh event. A failure is answered at once.
 * Prices from the store change the current entries and the group copies, while the default entries
 * keep the authored values.
 */
#include "framework/iap/iap_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/core/call_record.h"
#include "framework/core/player_prefs.h"
#include "framework/core/save_game_manager.h"

namespace Orvane::IAP {

namespace {

// Splits a store id at its dots: "a.b.c" gives 3 parts. An empty part between two dots counts, but
// a trailing dot adds none, so "a.b." gives 2.
std::vector<std::string> parts(const std::string& id) {
    std::vector<std::string> out;
    std::istringstream s(id);
    for (std::string part; std::getline(s, part, '.');)
        out.push_back(part);
    return out;
}

double realNow() {
    return eng::Engine::hasCurrent() ? eng::Engine::current().time().unscaledTime : 0.0;
}

} // namespace

// Works in two passes, because a variant may be listed before its base product: the first fills
// the maps by name and id, the second looks up each product's base.
Catalogue Catalogue::Build(const std::vector<PackageInfo>& list) {
    Catalogue c;
    size_t fewest = SIZE_MAX, most = 0;
    for (const PackageInfo& entry : list) {
        PackageInfo p = entry.Clone();
        p.DisplayPrice = IAPManager::FormatPrice(p.Price, p.Currency);
        c.idToName[p.StoreId()] = p.PackageName;
        const size_t n = parts(p.StoreId()).size();
        fewest = std::min(fewest, n);
        most = std::max(most, n);
        c.packages[p.PackageName] = std::move(p);
    }
    // Ids with at least this many parts, and no fewer than four, are taken as variants. With ids
    // of 4 and 5 parts it is 5, so "a.b.c.removeads.sale" joins "a.b.c.removeads". When all ids
    // have the same length it is one more, say 6 for 5, so no id reaches it and each product is
    // its own group.
    const size_t groupLength = fewest == most ? most + 1 : most;
    std::map<std::string, std::map<std::string, PackageInfo>> members; // group id -> variants
    for (const auto& [name, p] : c.packages) {
        const std::vector<std::string> id = parts(p.StoreId());
        std::string group = p.StoreId();
        if (id.size() >= groupLength && id.size() >= 4)
            group = fmt::format("{}.{}.{}.{}", id[0], id[1], id[2], id[3]);
        // A variant whose base product is not catalogued stands as its own group.
        if (!c.idToName.contains(group)) {
            eng::log::warn("IAP: \"{}\" has no base product \"{}\" in the catalogue; it is its own group",
                           p.StoreId(), group);
            group = p.StoreId();
        }
        members[group][p.StoreId()] = p;
        c.idToGroupName[p.StoreId()] = c.idToName[group];
    }
    for (auto& [group, variants] : members)
        c.groups[c.idToName[group]].SetPackageList(group, std::move(variants));
    return c;
}

void IAPManager::RegisterSettings(eng::Settings& settings) {
    IAPPackages::RegisterSettings(settings);
    ::platform::Billing::LocalBillingDef::RegisterSettings(settings);
}

std::string IAPManager::FormatPrice(double price, const std::string& currency) {
    return currency == "USD" ? fmt::format("${}", price) : fmt::format("{} {}", price, currency);
}

void IAPManager::onCreate() {
    if (Config.empty()) Config = IAPPackages::FromSettings(eng::Settings::global()).CurrentData();
    // The default and current packages start as equal copies. UpdatePrice later changes the
    // current ones, so a lookup with defaultPackage set still gives the authored price.
    mCatalogue = Catalogue::Build(Config);
    mCurrentPackages = mCatalogue.packages;
    // Purchase events describe the package through this manager.
    eng::Ref<IAPManager> self(this);
    Analytics::TrackingManager::PackageLookup =
        [self](const std::string& id) -> std::optional<Analytics::PurchasePackage> {
        const IAPManager* m = self.get();
        const PackageInfo* p = m ? m->PackageIdentifierToPackageInfo(id) : nullptr;
        if (!p) return std::nullopt;
        return Analytics::PurchasePackage{p->StoreId(), p->Price, p->Currency, ProductTypeName(p->Type)};
    };
    switch (BillingSystemType) {
    case eBillingSystem::BillingPackage:
        mBillingSystem = std::make_unique<BillingPackageWrapper>(*this);
        break;
    default:
        eng::log::warn("IAPManager invalid iap system {}", static_cast<int>(BillingSystemType));
        break;
    }
}

void IAPManager::onDestroy() {
    mBillingSystem.reset();
    Analytics::TrackingManager::PackageLookup = nullptr;
}

const PackageInfo* IAPManager::PackageIdentifierToPackageInfo(const std::string& id,
                                                              bool defaultPackage) const {
    auto name = mCatalogue.idToName.find(id);
    if (name == mCatalogue.idToName.end()) return nullptr;
    const auto& from = defaultPackage ? mCatalogue.packages : mCurrentPackages;
    auto it = from.find(name->second);
    return it == from.end() ? nullptr : &it->second;
}

const ActivePackageInfo* IAPManager::PackageIdentifierToActivePackage(const std::string& id) const {
    auto group = mCatalogue.idToGroupName.find(id);
    if (group == mCatalogue.idToGroupName.end()) return nullptr;
    auto it = mCatalogue.groups.find(group->second);
    return it == mCatalogue.groups.end() ? nullptr : &it->second;
}

// Finds groups by the base product's package name, so a variant's own name gives null. The pointer
// leads to the group's active entry, whose contents change when SetActivePackages picks another
// variant.
const PackageInfo* IAPManager::GetActivePackage(const std::string& packageName) const {
    auto it = mCatalogue.groups.find(packageName);
    return it == mCatalogue.groups.end() ? nullptr : &it->second.mCurrentActivePackage;
}

bool IAPManager::IsBoughtPackage(const std::string& productID) const {
    return mBillingSystem && mBillingSystem->IsBoughtPackage(productID);
}

// An id that is not catalogued is ignored. The new price has to reach the current entry, the
// group's list and, if it is the one shown, the active variant; a copy left out would bring the
// old price back when that copy is read.
void IAPManager::UpdatePrice(const std::string& identifier, double newPrice, const std::string& newCurrency) {
    auto name = mCatalogue.idToName.find(identifier);
    if (name == mCatalogue.idToName.end()) return;
    auto apply = [&](PackageInfo& p) {
        p.Price = newPrice;
        p.Currency = newCurrency;
        p.DisplayPrice = FormatPrice(newPrice, newCurrency);
    };
    if (auto it = mCurrentPackages.find(name->second); it != mCurrentPackages.end()) apply(it->second);
    // The groups hold their own copies of the current entries.
    auto group = mCatalogue.groups.find(mCatalogue.idToGroupName[identifier]);
    if (group == mCatalogue.groups.end()) return;
    if (auto it = group->second.mPackageList.find(identifier); it != group->second.mPackageList.end())
        apply(it->second);
    if (group->second.mCurrentActivePackage.StoreId() == identifier)
        apply(group->second.mCurrentActivePackage);
}

void IAPManager::SetActivePackages(const std::map<std::string, std::string>& newList) {
    for (const auto& [groupName, id] : newList)
        if (auto it = mCatalogue.groups.find(groupName); it != mCatalogue.groups.end())
            it->second.SetActivePackage(id);
    OnIAPPackRefreshed();
}

void IAPManager::PurchaseItem(const std::string& packageName, PurchaseCallback callback,
                              const std::string& purchaseLocation) {
    CallRecord::global().add("iap", "PurchaseItem",
                             {{"package", packageName}, {"location", purchaseLocation}});
    const PackageInfo* product = GetActivePackage(packageName);
    if (!product || !mBillingSystem) {
        eng::log::warn("Purchase of \"{}\": {}", packageName,
                       product ? "no billing back-end" : "unknown package");
        if (callback) callback(false, product ? "no billing back-end" : "unknown package");
        return;
    }
    // Both are set before the back-end is asked, so its answer finds them. A new purchase replaces
    // the callback of an earlier one still waiting.
    mCallback = std::move(callback);
    mPurchaseLocation = purchaseLocation;
    const std::string id = product->StoreId();
    mBillingSystem->PurchaseItem(id);
    if (auto* tm = Analytics::TrackingManager::I()) tm->TrackIAPClick(id, purchaseLocation);
    if (ShowSimpleLoadingScreen_) {
        ShowLoadingPopup();
        loadingUntil_ = realNow() + kLoadingTimeout;
    }
}

void IAPManager::stopLoading() {
    if (ShowSimpleLoadingScreen_ && loadingUntil_ >= 0) HideLoadingPopup();
    loadingUntil_ = -1;
}

void IAPManager::OnPurchaseSucceeded(const std::string& id) {
    // Delivered one frame after the notice reached the main thread.
    toDeliver_.push_back(id);
}

void IAPManager::onUpdate(float) {
    // Reaching the deadline only hides the popup; the callback keeps waiting for the store.
    if (loadingUntil_ >= 0 && realNow() >= loadingUntil_) stopLoading();
    if (toDeliver_.empty()) return;
    // The queue is emptied before delivery, so an id queued by a callback or reward handler waits
    // for the next update instead of changing the list being walked.
    std::vector<std::string> ids = std::move(toDeliver_);
    toDeliver_.clear();
    for (const std::string& id : ids)
        deliver(id);
}

void IAPManager::deliver(const std::string& id) {
    stopLoading();
    // Copied now, since the callback below may start another purchase and overwrite the stored
    // location.
    const std::string location = mPurchaseLocation.empty() ? "unknown" : mPurchaseLocation;
    const PackageInfo* package = PackageIdentifierToPackageInfo(id);
    if (!package) {
        eng::log::warn("IAP: bought id \"{}\" is not in the catalogue", id);
        CallRecord::global().add("iap", "PurchaseFailed", {{"id", id}, {"message", "unknow package id"}});
        if (PurchaseCallback done = std::exchange(mCallback, nullptr)) done(false, "unknow package id");
        return;
    }
    // The id is set first so that HandleReward can read it through LastPackId, and the rewards are
    // granted before the save so that the save comes after their changes.
    mLastPackId = id;
    for (const RewardInfo& r : package->Rewards)
        HandleReward(r.Name, r.Amount);
    SaveGameManager::I().Save(true, true, true);
    auto group = mCatalogue.idToGroupName.find(id);
    // The caller and the record get the group's name: buying "a.b.c.removeads.sale" reports the
    // package name of "a.b.c.removeads".
    const std::string name = group != mCatalogue.idToGroupName.end() ? group->second : package->PackageName;
    CallRecord::global().add("iap", "PurchaseSuccess",
                             {{"id", id}, {"package", name}, {"location", location}});
    // The callback is taken out before it is called, so IsPurchasing is already false inside it
    // and a purchase it starts can store a callback of its own.
    if (PurchaseCallback done = std::exchange(mCallback, nullptr)) done(true, name);
    // Restored and launch-time purchases, and those with no location, are not reported to tracking
    // as purchases.
    if (location != "unknown" && location != "restore" && location != "launch")
        if (auto* tm = Analytics::TrackingManager::I()) tm->TrackIAPPurchase(id, "", true, location);
    OnIAPPackRefreshed();
}

void IAPManager::OnPurchaseFailed(const std::string& id, const std::string& message) {
    stopLoading();
    CallRecord::global().add("iap", "PurchaseFailed", {{"id", id}, {"message", message}});
    // The callback stays: the caller may still hear of a late success.
    if (mCallback) mCallback(false, message);
}

void IAPManager::OnIAPPackRefreshed() {
    // The game sells no subscription; "af_pay_sub" is only ever set for one.
    for (const auto& [name, p] : mCurrentPackages) {
        if (p.Type != eProductType::Subscription || !IsBoughtPackage(p.StoreId())) continue;
        auto* tm = Analytics::TrackingManager::I();
        // The flag is set only when a tracking manager exists, so without one the event is tried
        // again at a later refresh; while the flag is set, it is not sent again.
        if (PlayerPrefs::GetInt("af_pay_sub", 0) == 0 && tm) {
            PlayerPrefs::SetInt("af_pay_sub", 1);
            tm->TrackEvent("IAP_SUBCRIPTION", "pack", p.StoreId());
        }
        break;
    }
    EventOnIAPPackRefreshed.invoke();
}

// Does not go through deliver, so no purchase callback or purchase event follows. True says that a
// back-end was there, even if nothing was restored.
bool IAPManager::RestorePurchase() {
    if (!mBillingSystem) return false;
    for (const auto& [name, p] : mCurrentPackages)
        if (mBillingSystem->IsBoughtPackage(p.StoreId()))
            for (const RewardInfo& r : p.Rewards)
                RestoreReward(r.Name, r.Amount);
    return true;
}

void IAPManager::RestoreReward(const std::string& name, int32_t amount) {
    if (CanRestoreReward(name)) HandleReward(name, amount);
}

// Grants nothing by itself; a subclass overrides it to hand out the reward.
void IAPManager::HandleReward(const std::string& rewardName, int32_t) {
    eng::log::warn("Need to override ({})", rewardName);
}

} // namespace Orvane::IAP
