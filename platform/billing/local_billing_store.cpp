/*
 * Plays a store on this machine: products are described, Start announces them after a delay, and
 * Purchase raises a sheet whose buttons both end in Answer. Notices go through report(), which
 * runs each on a worker thread, so listener callbacks don't arrive on the caller's thread. mutex_
 * guards the products and the ready, stopping and answering state. The owned list, the pending id,
 * the sheet and the worker list are used without it, so the calls that touch them belong on the
 * main thread.
 */
#include "platform/billing/local_billing_store.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"

namespace platform::Billing {

namespace {

// Between the test banner's 29000 and the full-screen test ad's 30000.
constexpr int kSortOrder = 29500; // over the game's screens

eng::SceneObject* element(eng::SceneObject* parent, const char* name, eng::Vec2 position, eng::Vec2 size) {
    eng::SceneObject* o = parent->createChild(name);
    o->add<eng::RectTransform>()->place({0.5f, 0.5f}, position, size);
    return o;
}

void sheetButton(eng::SceneObject* parent, const char* name, eng::Vec2 position, const char* label,
                 eng::Color color, std::function<void()> onClick) {
    eng::SceneObject* b = element(parent, name, position, {380, 140});
    auto* im = b->add<eng::UIImage>();
    im->sprite = eng::sprites::roundedRect(56);
    im->type = eng::ImageType::Sliced;
    im->color = color;
    element(b, "Label", {0, 0}, {360, 140})->add<eng::Text>(label, 54);
    b->add<eng::Button>()->onClick.add(std::move(onClick));
}

std::string formatPrice(double price, const std::string& currency) {
    std::ostringstream s;
    s << price << ' ' << currency;
    return s.str();
}

} // namespace

void LocalBillingDef::RegisterSettings(eng::Settings& settings) {
    settings.setDefault(kDelaySetting, 0.2);
    settings.setDefault(kCurrencySetting, "");
    settings.setDefault(kPricesSetting, eng::Json::object());
}

LocalBillingDef LocalBillingDef::FromSettings(const eng::Settings& settings) {
    LocalBillingDef def;
    // Keeps the delay within 0 to 10 seconds; a setting of 25 becomes 10.
    def.delaySeconds = std::clamp(settings.getFloat(kDelaySetting, 0.2f), 0.0f, 10.0f);
    def.currency = settings.getString(kCurrencySetting, "");
    if (const eng::Json* prices = settings.find(kPricesSetting); prices && prices->is_object()) {
        for (const auto& [id, price] : prices->items()) {
            // Entries are judged one by one, so a bad price loses only its own override.
            if (price.is_number() && price.get<double>() >= 0)
                def.prices[id] = price;
            else
                eng::log::warn("{}: the price of \"{}\" is not a number >= 0; the catalogue's is kept",
                               kPricesSetting, id);
        }
    } else if (prices) {
        eng::log::warn("{} is not an object; the catalogue's prices are kept", kPricesSetting);
    }
    return def;
}

LocalBillingStore::LocalBillingStore(LocalBillingDef def, eng::Prefs* prefs, BillingListener listener)
    : def_(std::move(def)), prefs_(prefs), listener_(std::move(listener)) {
    if (!prefs_) return;
    // The list holds one id per line, as remember() writes it, so an id must not contain a
    // newline. Without prefs, ownership lasts only as long as this object.
    std::istringstream list(prefs_->getString(LocalBillingDef::kOwnedKey));
    for (std::string id; std::getline(list, id, '\n');)
        if (!id.empty()) owned_.push_back(id);
}

LocalBillingStore::~LocalBillingStore() {
    {
        // The flag is set under the mutex so that a worker about to sleep in Start's delay can't
        // miss it. The join then waits for running notices, which use this object's members; for
        // that reason a listener callback must not destroy the store.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    for (std::thread& t : workers_)
        t.join();
    if (eng::SceneObject* s = sheet_.get()) eng::destroy(s);
}

void LocalBillingStore::AddProductGroup(const std::string&, std::vector<ProductDef> products) {
    std::lock_guard lock(mutex_);
    for (ProductDef& p : products) {
        ProductData d{p.id, p.kind, p.price, p.currency};
        // Settings win over the described product: one described at 0.99 with an override of 1.99
        // is listed at 1.99. A repeated id replaces the earlier entry.
        if (auto it = def_.prices.find(p.id); it != def_.prices.end()) d.price = it->get<double>();
        if (!def_.currency.empty()) d.currency = def_.currency;
        products_[p.id] = std::move(d);
    }
}

void LocalBillingStore::Start() {
    report([this] {
        std::vector<ProductData> list;
        {
            std::unique_lock lock(mutex_);
            const auto delay = std::chrono::duration<float>(def_.delaySeconds);
            // wait_for returns the predicate's value, so true means the store is shutting down and
            // no notice goes out; false means the full delay passed.
            if (stopSignal_.wait_for(lock, delay, [this] { return stopping_; })) return;
            ready_ = true;
            // The list is copied under the lock but handed over after its release, so the listener
            // can call back into methods that lock, such as GetProductInfo, and finds the store
            // ready.
            for (const auto& [id, p] : products_)
                list.push_back(p);
        }
        if (listener_.onProductsReady) listener_.onProductsReady(std::move(list));
    });
}

void LocalBillingStore::report(std::function<void()> notice) {
    {
        // Counted before the thread exists; otherwise WaitForAnswers, called straight after, could
        // see zero and return too early.
        std::lock_guard lock(mutex_);
        ++answering_;
    }
    workers_.emplace_back([this, notice = std::move(notice)] {
        notice();
        std::lock_guard lock(mutex_);
        --answering_;
        answered_.notify_all();
    });
}

// Returns false if notices are still running at the timeout. Called from inside a notice it can't
// succeed, because that notice is itself still counted.
bool LocalBillingStore::WaitForAnswers(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return answered_.wait_for(lock, timeout, [this] { return answering_ == 0; });
}

void LocalBillingStore::Purchase(const std::string& id, eng::SceneObject* parent) {
    // Described products can be bought before their prices arrived.
    ProductData product;
    if (!findProduct(id, product)) {
        eng::log::warn("Billing: purchase of unknown product \"{}\"", id);
        report([this, id] {
            if (listener_.onPurchaseFailed) listener_.onPurchaseFailed(id, "unknown product");
        });
        return;
    }
    if (IsSheetOpen() || !parent) {
        // The sheet's state is captured now, since it may have changed by the time the worker
        // picks the message.
        report([this, id, open = IsSheetOpen()] {
            if (listener_.onPurchaseFailed)
                listener_.onPurchaseFailed(id, open ? "a purchase is already in progress"
                                                    : "no screen to confirm on");
        });
        return;
    }
    // One id is enough because a second purchase is refused while a sheet is open.
    pending_ = id;
    eng::SceneObject* root = parent->scene()->create(kConfirmSheet, parent);
    root->add<eng::RectTransform>()->stretch();
    root->add<eng::Canvas>()->sortOrder = kSortOrder;
    root->add<eng::UIImage>()->color = {0.02f, 0.03f, 0.08f, 0.7f};
    eng::SceneObject* card = element(root, "Card", {0, 0}, {900, 560});
    auto* bg = card->add<eng::UIImage>();
    bg->sprite = eng::sprites::roundedRect(48);
    bg->type = eng::ImageType::Sliced;
    auto* title = element(card, "Title", {0, 170}, {820, 100})->add<eng::Text>("Confirm purchase", 64);
    title->color = eng::Color::rgb(0x2B3A67);
    auto* price = element(card, "Price", {0, 60}, {820, 90})
                      ->add<eng::Text>(formatPrice(product.price, product.currency) + " (test purchase)", 46);
    price->color = eng::Color::rgb(0x6B6A75);
    sheetButton(card, "buttonCancel", {-210, -150}, "Cancel", eng::Color::rgb(0xA7AEBF),
                [this] { Answer(false); });
    sheetButton(card, "buttonBuy", {210, -150}, "Buy", eng::Color::rgb(0x35C35A), [this] { Answer(true); });
    sheet_ = root;
}

void LocalBillingStore::Answer(bool buy) {
    // Makes a second tap harmless: once the sheet is gone, no further notice is sent for it.
    if (!IsSheetOpen()) return;
    eng::destroy(sheet_.get());
    sheet_ = nullptr;
    // Takes the id and leaves pending_ empty for the next purchase; the worker gets its own copy.
    const std::string id = std::exchange(pending_, {});
    ProductData product;
    // Ownership is committed here, on the main thread, before the notice goes out.
    if (buy && findProduct(id, product) && product.kind != ProductKind::Consumable) remember(id);
    report([this, id, buy] {
        if (buy) {
            if (listener_.onPurchaseSucceeded) listener_.onPurchaseSucceeded(id);
        } else if (listener_.onPurchaseFailed) {
            listener_.onPurchaseFailed(id, "cancelled by the player");
        }
    });
}

void LocalBillingStore::remember(const std::string& id) {
    if (IsOwned(id)) return;
    // Memory is updated before the save, so a failed write still leaves the product owned for this
    // run. The whole list is rewritten each time.
    owned_.push_back(id);
    if (!prefs_) return;
    std::string list;
    for (const std::string& o : owned_)
        list += o + '\n';
    if (!prefs_->setString(LocalBillingDef::kOwnedKey, list))
        eng::log::warn("Billing: could not remember that \"{}\" is owned", id);
}

bool LocalBillingStore::IsOwned(const std::string& id) const {
    return std::find(owned_.begin(), owned_.end(), id) != owned_.end();
}

bool LocalBillingStore::IsReady() const {
    std::lock_guard lock(mutex_);
    return ready_;
}

bool LocalBillingStore::GetProductInfo(const std::string& id, ProductData& out) const {
    // Withholds details until Start's delay has passed, unlike Purchase, which calls findProduct
    // directly.
    return IsReady() && findProduct(id, out);
}

bool LocalBillingStore::findProduct(const std::string& id, ProductData& out) const {
    std::lock_guard lock(mutex_);
    auto it = products_.find(id);
    if (it == products_.end()) return false;
    // Copied under the lock, so callers hold no reference into the map; an unknown id leaves out
    // untouched.
    out = it->second;
    return true;
}

} // namespace platform::Billing
