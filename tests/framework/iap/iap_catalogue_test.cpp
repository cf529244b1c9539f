/*
 * Checks the shop from its catalogue to a finished purchase. Package entries are read from JSON,
 * bad ones are dropped, and the rest are grouped so that price variants of one product share a
 * group with one shown variant. The manager then turns a package name into a store id, passes it
 * to the billing system and waits for a success or failure. In the purchase test the billing is a
 * fake that never answers, so the test reports the outcomes itself and ticks the engine after each
 * success.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/core/main_thread_dispatcher.h"
#include "framework/iap/iap_manager.h"

using eng::Json;
using Orvane::IAP::Catalogue;
using Orvane::IAP::IAPManager;
using Orvane::IAP::IAPPackages;
using Orvane::IAP::PackageInfo;

namespace {

PackageInfo entry(const std::string& name, const std::string& id, double price) {
    PackageInfo p;
    p.PackageName = name;
    p.PackageIdentifier.android = id;
    p.Price = price;
    p.Currency = "USD";
    p.Rewards = {{"removeads", 1}};
    return p;
}

} // namespace

TEST(IAPCatalogue, StoreIdsArePriceVariantsOfTheirFirstFourParts) {
    struct Case {
        const char* what;
        std::vector<PackageInfo> list;
        std::map<std::string, std::string> idToGroup; // store id -> group package name
        std::map<std::string, std::string> shown;     // group -> store id of the shown variant
    };
    // Ids are grouped by their first four dot-separated parts: "a.b.c.removeads.sale" joins
    // "a.b.c.removeads" and takes that package's name as its group. "a.b.c.gems.sale" would join
    // "a.b.c.gems", but no such entry exists, so it forms a group under its own name.
    const std::vector<Case> cases = {
        {"a variant and its base",
         {entry("removeads", "a.b.c.removeads", 2.99), entry("removeads_sale", "a.b.c.removeads.sale", 0.99)},
         {{"a.b.c.removeads", "removeads"}, {"a.b.c.removeads.sale", "removeads"}},
         {{"removeads", "a.b.c.removeads"}}},
        {"ids of one length are each their own group",
         {entry("removeads", "a.b.c.removeads", 2.99), entry("coins", "a.b.c.coins", 0.99)},
         {{"a.b.c.removeads", "removeads"}, {"a.b.c.coins", "coins"}},
         {{"removeads", "a.b.c.removeads"}, {"coins", "a.b.c.coins"}}},
        {"a variant without its base stands alone",
         {entry("coins", "a.b.c.coins", 0.99), entry("gems_sale", "a.b.c.gems.sale", 0.49)},
         {{"a.b.c.coins", "coins"}, {"a.b.c.gems.sale", "gems_sale"}},
         {{"coins", "a.b.c.coins"}, {"gems_sale", "a.b.c.gems.sale"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Catalogue cat = Catalogue::Build(c.list);
        EXPECT_EQ(cat.idToGroupName, c.idToGroup);
        // The loop below looks only for expected groups, so comparing the sizes is what catches an
        // extra one.
        ASSERT_EQ(cat.groups.size(), c.shown.size());
        for (const auto& [group, id] : c.shown) {
            ASSERT_TRUE(cat.groups.contains(group));
            EXPECT_EQ(cat.groups.at(group).mCurrentActivePackage.StoreId(), id);
        }
    }
    // The shown price is the base product's, in the format the store's prices come in
    // later, and the variant can be switched to.
    Catalogue cat = Catalogue::Build(cases[0].list);
    auto& group = cat.groups.at("removeads");
    EXPECT_EQ(group.mCurrentActivePackage.DisplayPrice, "$2.99");
    EXPECT_EQ(group.mPackageList.size(), 2u);
    group.SetActivePackage("a.b.c.removeads.sale");
    EXPECT_EQ(group.mCurrentActivePackage.Price, 0.99);
    // An id that is not in the group is ignored, and the variant chosen before stays active.
    group.SetActivePackage("not.in.the.group");
    EXPECT_EQ(group.mCurrentActivePackage.Price, 0.99);
}

TEST(IAPCatalogue, BadEntriesAreLeftOutAndTheRestKept) {
    const Json list = Json::parse(R"([
        {"PackageName": "removeads", "PackageIdentifier": {"android": "a.b.c.removeads"}, "Type": 1,
         "Price": 2.99, "Currency": "USD", "Rewards": [{"Name": "removeads", "Amount": 1}]},
        {"PackageName": "noid"},
        {"PackageName": "removeads", "PackageIdentifier": {"android": "a.b.c.other"}},
        {"PackageName": "twice", "PackageIdentifier": {"android": "a.b.c.removeads"}},
        {"PackageName": "badprice", "PackageIdentifier": {"android": "a.b.c.bad"}, "Price": "cheap", "Type": 7},
        3
    ])");
    const IAPPackages p = IAPPackages::FromJson(list);
    // Two of the six entries remain. The others have no identifier, repeat a package name, repeat
    // a store id, or are not an object.
    ASSERT_EQ(p.Data.size(), 2u);
    EXPECT_EQ(p.Data[0].Rewards.size(), 1u);
    EXPECT_EQ(p.Data[0].Type, Orvane::IAP::eProductType::NonConsumable);
    EXPECT_EQ(p.Data[1].PackageName, "badprice");
    // A field that cannot be used does not cost the whole entry: the text price becomes 0 and the
    // unknown type 7 becomes Consumable.
    EXPECT_EQ(p.Data[1].Price, 0);
    EXPECT_EQ(p.Data[1].Type, Orvane::IAP::eProductType::Consumable);
    EXPECT_TRUE(IAPPackages::FromJson(Json("not a list")).Data.empty());
}

TEST(IAPCatalogue, PricesShowInDollarsOrWithTheirCurrency) {
    EXPECT_EQ(IAPManager::FormatPrice(2.99, "USD"), "$2.99");
    // Other currencies put the code after the amount, and the amount is not padded to two
    // decimals.
    EXPECT_EQ(IAPManager::FormatPrice(2.5, "EUR"), "2.5 EUR");
}

namespace {

// Records the store ids it is asked to buy and does nothing more, so a purchase stays open until
// the test reports its outcome to the manager.
class FakeBilling : public Orvane::IAP::IAPBaseWrapper {
  public:
    std::vector<std::string> bought;
    void PurchaseItem(const std::string& id) override { bought.push_back(id); }
    bool IsBoughtPackage(const std::string&) const override { return false; }
    bool GetProductInfo(const std::string&, platform::Billing::ProductData&) const override { return false; }
};

// Notes the reward names instead of granting them, so the test can see whether a purchase led to a
// reward.
class Rewarded : public IAPManager {
  public:
    std::vector<std::string> rewards;
    void HandleReward(const std::string& name, int32_t) override { rewards.push_back(name); }
};

} // namespace

TEST(IAPManager, AnIdOutsideTheCatalogueIsRefusedAndGrantsNothing) {
    // The settings must be registered before the scene is loaded, so that the manager finds its
    // catalogue when it starts.
    IAPManager::RegisterSettings(eng::Settings::global()); // the game's catalogue
    eng::SceneRegistry::global().add("IAPTest", 1, [](eng::Scene& s) {
        s.create("MainThreadDispatcher")->add<Orvane::MainThreadDispatcher>();
        s.create("IAPManager")->add<Rewarded>();
    });
    eng::Engine engine;
    engine.scenes().setResident(engine.scenes().loadImmediate("IAPTest"));
    engine.tick(1.0 / 60);
    auto* iap = dynamic_cast<Rewarded*>(IAPManager::Find());
    ASSERT_NE(iap, nullptr);
    auto* fake = new FakeBilling;
    // The manager takes ownership here. The plain pointer is kept only to read what was bought and
    // is valid as long as the manager holds the fake.
    iap->SetBillingSystem(std::unique_ptr<FakeBilling>(fake));
    int calls = 0;
    std::string message;
    bool ok = true;
    iap->PurchaseItem(
        "removeads", [&](bool s, const std::string& m) { ++calls, ok = s, message = m; }, "mainmenu");
    // The caller gives the package name, and the billing system receives the store id that the
    // catalogue has for it.
    ASSERT_EQ(fake->bought, std::vector<std::string>{"com.orvane.quorrel.removeads"});
    iap->OnPurchaseSucceeded("com.somebody.else");
    // A reported success is handled on a later frame, so a tick is needed before its results can
    // be checked.
    engine.tick(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "unknow package id");
    EXPECT_TRUE(iap->rewards.empty());
    EXPECT_FALSE(iap->IsPurchasing()); // the callback is spent
    // A failure answers but keeps the callback for a late success.
    iap->PurchaseItem(
        "removeads", [&](bool s, const std::string& m) { ++calls, ok = s, message = m; }, "mainmenu");
    iap->OnPurchaseFailed("com.orvane.quorrel.removeads", "network");
    EXPECT_EQ(message, "network");
    // Still purchasing after the failure, so the success reported next reaches the same callback
    // and grants the reward.
    EXPECT_TRUE(iap->IsPurchasing());
    iap->OnPurchaseSucceeded("com.orvane.quorrel.removeads");
    engine.tick(1.0 / 60);
    EXPECT_TRUE(ok);
    // On success the callback's message is the package name, not the store id that was reported.
    EXPECT_EQ(message, "removeads");
    EXPECT_EQ(iap->rewards, std::vector<std::string>{"removeads"});
    // An unknown package is refused at once.
    iap->PurchaseItem(
        "coins", [&](bool s, const std::string& m) { ++calls, ok = s, message = m; }, "mainmenu");
    EXPECT_FALSE(ok);
    // The count is still the two earlier removeads purchases, so the unknown package never reached
    // the billing system.
    EXPECT_EQ(fake->bought.size(), 2u);
}
