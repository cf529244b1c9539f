#include "framework/iap/iap_manager.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "framework/core/call_record.h"

namespace Orvane::IAP {

namespace {

constexpr const char* kPriceSetting = "iap_local_removeads_price";
constexpr const char* kCurrencySetting = "iap_local_currency";
constexpr const char* kRemoveAds = "removeads";
constexpr int kSortOrder = 29500; // over the game's screens

eng::SceneObject* element(eng::SceneObject* parent, const char* name, eng::Vec2 position, eng::Vec2 size) {
    eng::SceneObject* o = parent->createChild(name);
    o->add<eng::RectTransform>()->place({0.5f, 0.5f}, position, size);
    return o;
}

eng::SceneObject* sheetButton(eng::SceneObject* parent, const char* name, eng::Vec2 position,
                              const char* label, eng::Color color, std::function<void()> onClick) {
    eng::SceneObject* b = element(parent, name, position, {380, 140});
    auto* im = b->add<eng::UIImage>();
    im->sprite = eng::sprites::roundedRect(56);
    im->type = eng::ImageType::Sliced;
    im->color = color;
    element(b, "Label", {0, 0}, {360, 140})->add<eng::Text>(label, 54);
    b->add<eng::Button>()->onClick.add(std::move(onClick));
    return b;
}

} // namespace

void IAPManager::RegisterSettings(eng::Settings& settings) {
    settings.setDefault(kPriceSetting, 2.99);
    settings.setDefault(kCurrencySetting, "USD");
}

std::string IAPManager::FormatPrice(double price, const std::string& currency) {
    return currency == "USD" ? fmt::format("${:.2f}", price) : fmt::format("{:.2f} {}", price, currency);
}

void IAPManager::onCreate() {
    const eng::Settings& s = eng::Settings::global();
    PackageInfo removeAds;
    removeAds.PackageName = kRemoveAds;
    removeAds.Title = "Remove Ads";
    removeAds.Price = s.getFloat(kPriceSetting, 2.99f);
    removeAds.Currency = s.getString(kCurrencySetting, "USD");
    if (removeAds.Price < 0) {
        eng::log::warn("{} is negative ({}); using 2.99", kPriceSetting, removeAds.Price);
        removeAds.Price = 2.99;
    }
    removeAds.Rewards = {{kRemoveAds, 1}};
    removeAds.DisplayPrice = FormatPrice(removeAds.Price, removeAds.Currency);
    packages_[kRemoveAds] = removeAds;
    EventOnIAPPackRefreshed.invoke();
}

const PackageInfo* IAPManager::GetActivePackage(const std::string& packageName) const {
    auto it = packages_.find(packageName);
    return it == packages_.end() ? nullptr : &it->second;
}

void IAPManager::PurchaseItem(const std::string& packageName, PurchaseCallback callback,
                              const std::string& location) {
    CallRecord::global().add("iap", "PurchaseItem", {{"package", packageName}, {"location", location}});
    const PackageInfo* package = GetActivePackage(packageName);
    if (!package) {
        eng::log::warn("Purchase of unknown package \"{}\"", packageName);
        if (callback) callback(false, "unknown package");
        return;
    }
    if (callback_) {
        if (callback) callback(false, "a purchase is already in progress");
        return;
    }
    callback_ = callback ? std::move(callback) : [](bool, const std::string&) {};
    package_ = packageName;
    location_ = location;
    pending_ = 0;
    eng::SceneObject* root = object()->scene()->create(kConfirmSheet, object());
    root->add<eng::RectTransform>()->stretch();
    root->add<eng::Canvas>()->sortOrder = kSortOrder;
    root->add<eng::UIImage>()->color = {0.02f, 0.03f, 0.08f, 0.7f};
    eng::SceneObject* card = element(root, "Card", {0, 0}, {900, 560});
    auto* bg = card->add<eng::UIImage>();
    bg->sprite = eng::sprites::roundedRect(48);
    bg->type = eng::ImageType::Sliced;
    auto* title = element(card, "Title", {0, 170}, {820, 100})->add<eng::Text>(package->Title, 64);
    title->color = eng::Color::rgb(0x2B3A67);
    auto* price = element(card, "Price", {0, 60}, {820, 90})
                      ->add<eng::Text>(package->DisplayPrice + " (test purchase)", 46);
    price->color = eng::Color::rgb(0x6B6A75);
    sheetButton(card, "buttonCancelPurchase", {-210, -150}, "Cancel", eng::Color::rgb(0xA7AEBF),
                [this] { pending_ = -1; });
    sheetButton(card, "buttonConfirmPurchase", {210, -150}, "Buy", eng::Color::rgb(0x35C35A),
                [this] { pending_ = 1; });
    sheet_ = root;
}

void IAPManager::onUpdate(float) {
    if (!callback_ || pending_ == 0) return;
    const bool bought = pending_ > 0;
    pending_ = 0;
    if (eng::SceneObject* s = sheet_.get()) eng::destroy(s);
    sheet_ = nullptr;
    if (bought)
        if (const PackageInfo* p = GetActivePackage(package_))
            for (const RewardInfo& r : p->Rewards)
                HandleReward(r.Name, r.Amount);
    answer(bought, bought ? "purchased" : "cancelled by the player");
}

void IAPManager::answer(bool success, const std::string& message) {
    CallRecord::global().add("iap", success ? "PurchaseSuccess" : "PurchaseFailed",
                             {{"package", package_}, {"location", location_}, {"message", message}});
    PurchaseCallback done = std::move(callback_);
    callback_ = nullptr;
    if (done) done(success, message);
}

void IAPManager::HandleReward(const std::string& rewardName, int32_t) {
    eng::log::warn("Need to override ({})", rewardName);
}

} // namespace Orvane::IAP
