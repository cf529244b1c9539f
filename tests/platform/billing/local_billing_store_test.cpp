/*
 * Checks a store that reports prices and purchase results from worker threads while the test
 * drives it from the main one. The listener turns each report into a line in a locked record, and
 * the test waits for a number of lines before it looks at the results. Purchases go through a
 * sheet that the test answers itself. Preferences are handed in from outside, so ownership can
 * outlive a store.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "platform/billing/local_billing_store.h"

using namespace platform::Billing;

namespace {

// What the store reported, and on which thread.
struct Heard {
    // Guards the fields the workers write: notices, products and offMainThread.
    std::mutex m;
    std::vector<std::string> notices;
    std::vector<ProductData> products;
    // One notice from the main thread turns this false for good.
    bool offMainThread = true;
    // Taken when the record is built, so a Heard must be created on the test's main thread.
    std::thread::id main = std::this_thread::get_id();
    void add(std::string n) {
        std::lock_guard l(m);
        offMainThread = offMainThread && std::this_thread::get_id() != main;
        notices.push_back(std::move(n));
    }
    bool waitFor(size_t n) {
        // Waits at most 200 * 5 ms, about a second. The lock is let go before each sleep, or the
        // workers could not add anything.
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard l(m);
                if (notices.size() >= n) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

// The callbacks hold a reference to the record, so it must outlive the store.
BillingListener listenerFor(Heard& h) {
    return {[&h](std::vector<ProductData> p) {
                {
                    // Released before add() takes the same mutex, which cannot be locked twice by
                    // one thread. Products are stored first, so whoever sees "ready" finds them
                    // filled in.
                    std::lock_guard l(h.m);
                    h.products = std::move(p);
                }
                h.add("ready");
            },
            [&h](std::string id) { h.add("bought " + id); },
            [&h](std::string id, std::string m) { h.add("failed " + id + ": " + m); }};
}

std::unique_ptr<LocalBillingStore> makeStore(Heard& h, eng::Prefs& prefs) {
    LocalBillingDef def;
    def.delaySeconds = 0.01f;
    // Only removeads has a price here, 1.49 in place of the catalogue's 2.99; coins has none and
    // keeps its 0.99.
    def.prices = {{"a.b.c.removeads", 1.49}};
    def.currency = "EUR";
    auto store = std::make_unique<LocalBillingStore>(def, &prefs, listenerFor(h));
    store->AddProductGroup("default", {{"a.b.c.removeads", ProductKind::NonConsumable, 2.99, "USD"},
                                       {"a.b.c.coins", ProductKind::Consumable, 0.99, "USD"}});
    return store;
}

} // namespace

TEST(LocalBilling, PricesArriveLaterOnAWorkerAndNonConsumablesStayOwned) {
    eng::SceneRegistry::global().add("BillingTest", 1, [](eng::Scene& s) { s.create("Shop"); });
    eng::Engine engine;
    eng::Scene* scene = engine.scenes().loadImmediate("BillingTest");
    eng::SceneObject* parent = scene->create("Parent");
    eng::Prefs prefs(":memory:");
    Heard h;
    {
        auto store = makeStore(h, prefs);
        ProductData d;
        EXPECT_FALSE(store->GetProductInfo("a.b.c.removeads", d)); // not yet
        store->Start();
        ASSERT_TRUE(h.waitFor(1));
        ASSERT_TRUE(store->GetProductInfo("a.b.c.removeads", d));
        EXPECT_EQ(d.price, 1.49);
        EXPECT_EQ(d.currency, "EUR");
        ASSERT_TRUE(store->GetProductInfo("a.b.c.coins", d));
        EXPECT_EQ(d.price, 0.99); // no price setting: the catalogue's

        // An unknown product fails without opening a sheet.
        store->Purchase("x.y.z.unknown", parent);
        EXPECT_FALSE(store->IsSheetOpen());
        store->Purchase("a.b.c.coins", parent);
        EXPECT_TRUE(store->IsSheetOpen());
        store->Purchase("a.b.c.removeads", parent); // one sheet at a time
        // This answers the coins sheet, which is still the open one: the removeads request was
        // refused without replacing it.
        store->Answer(false);
        store->Purchase("a.b.c.coins", parent);
        store->Answer(true);
        store->Purchase("a.b.c.removeads", parent);
        store->Answer(true);
        // Six notices: "ready" and one outcome for each of the five purchases.
        ASSERT_TRUE(h.waitFor(6));
        EXPECT_FALSE(store->IsOwned("a.b.c.coins")); // consumed
        EXPECT_TRUE(store->IsOwned("a.b.c.removeads"));
    }
    // Skips "ready", which is sure to be first because the test waited for it before buying.
    std::vector<std::string> notices(h.notices.begin() + 1, h.notices.end());
    std::sort(notices.begin(), notices.end()); // each notice has its own worker
    EXPECT_EQ(notices, (std::vector<std::string>{"bought a.b.c.coins", "bought a.b.c.removeads",
                                                 "failed a.b.c.coins: cancelled by the player",
                                                 "failed a.b.c.removeads: a purchase is already in progress",
                                                 "failed x.y.z.unknown: unknown product"}));
    EXPECT_TRUE(h.offMainThread);
    // A new store on the same preferences remembers what was bought.
    Heard again;
    // This store is never started, so what it knows of ownership can only come from the
    // preferences.
    auto store = makeStore(again, prefs);
    EXPECT_TRUE(store->IsOwned("a.b.c.removeads"));
}

TEST(LocalBilling, BadPriceSettingsKeepTheCatalogueValues) {
    eng::Settings s;
    s.setDefault(LocalBillingDef::kPricesSetting, eng::Json{{"a", -1}, {"b", "cheap"}, {"c", 0.5}});
    s.setDefault(LocalBillingDef::kDelaySetting, -3);
    const LocalBillingDef def = LocalBillingDef::FromSettings(s);
    // A negative price and one that is not a number are dropped one by one; the good entry beside
    // them stays.
    EXPECT_EQ(def.prices, (eng::Json{{"c", 0.5}}));
    // A negative delay becomes no delay.
    EXPECT_EQ(def.delaySeconds, 0.0f);
}
