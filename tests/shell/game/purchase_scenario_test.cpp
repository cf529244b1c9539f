// Buying the remove-ads pack in whole runs: through the popup and the store's confirm
// sheet, the banner and interstitials stop, and a restart on the same data folder keeps it.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/ads/ads_manager.h"
#include "framework/core/call_record.h"
#include "framework/core/save_game_manager.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_iap.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "ui/screens/remove_ads_popup.h"

using Orvane::CallRecord;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;
using testing_support::ShellRunDef;

namespace {

constexpr const char* kStoreId = "com.orvane.quorrel.removeads";
// Long enough for any machine; the store answers in a fraction of a second.
constexpr std::chrono::seconds kStoreWait{30};

// The restart button's interstitial ("lose"): whether an ad showed, and whether the
// restart went on.
struct RestartAd {
    bool shown = false;
    bool recorded = false;
};

RestartAd restartInterstitial(ShellRun& run) {
    const uint64_t since = CallRecord::global().nextSeq();
    run.gm().OnClickButtonRestartGame();
    RestartAd out;
    for (const auto& c : CallRecord::global().since(since))
        if (c.name == "ShowInterstitial" && c.params["location"] == "lose") {
            out.recorded = true;
            out.shown = out.shown || c.params["shown"] == true;
        }
    return out;
}

bool banner(ShellRun& run) {
    return run.request({{"cmd", "state"}})["ads"]["banner"] == true;
}

size_t events(const std::string& name, uint64_t since) {
    size_t n = 0;
    for (const auto& c : CallRecord::global().since(since))
        n += c.kind == "analytics" && c.name == name;
    return n;
}

} // namespace

TEST(PurchaseScenario, BuyingRemoveAdsHidesTheBannerClosesThePopupAndStopsInterstitialsForGood) {
    std::string dataDir;
    {
        ShellRun run("purchase-removeads");
        ASSERT_TRUE(run.untilReady());
        ASSERT_TRUE(run.until([&] { return banner(run); }, 5));
        ASSERT_TRUE(run.until([] { return Orvane::Ads::AdsManager::I()->IsInterstitialAvailabie(""); }, 5));
        auto* iap = Orvane::IAP::IAPManager::Find();
        ASSERT_NE(iap, nullptr);
        EXPECT_FALSE(iap->IsBoughtPackage(kStoreId));

        Orvane::UI::CanvasManager::Push(GlobalInfo::RemoveAdsPopup);
        auto* offer = run.screen<Quorrel::RemoveAdsPopup>(GlobalInfo::RemoveAdsPopup);
        ASSERT_NE(offer, nullptr);
        // The store's localised price replaces the catalogue's once the products arrive
        // (from the store's thread, on real time).
        ASSERT_TRUE(iap->WaitForStoreAnswers(kStoreWait));
        ASSERT_TRUE(run.until([&] { return offer->PriceText->text == "$2.99"; }, 1));
        const uint64_t since = CallRecord::global().nextSeq();
        ASSERT_EQ(run.click("RemoveAdsPopup/buttonRemoveAds"), "");
        int saves = 0;
        Orvane::SaveGameManager::sAfterTempWrite = [&] { ++saves; };
        ASSERT_EQ(run.click("*/buttonBuy"), "");
        ASSERT_TRUE(iap->WaitForStoreAnswers(kStoreWait));
        ASSERT_TRUE(run.until([&] { return !run.shown(GlobalInfo::RemoveAdsPopup); }, 1));
        Orvane::SaveGameManager::sAfterTempWrite = nullptr;

        EXPECT_FALSE(banner(run));
        EXPECT_TRUE(GameIAP::IsRemoveAds());
        EXPECT_TRUE(GameAds::AdsRemoved());
        EXPECT_EQ(run.host().prefs().getInt("remove_ads_feature"), 1);
        EXPECT_TRUE(iap->IsBoughtPackage(kStoreId));
        EXPECT_EQ(iap->LastPackId(), kStoreId);
        // The purchase was saved with the framework's records and reported with its package.
        EXPECT_GE(saves, 1); // the framework records went to disk
        ASSERT_TRUE(run.until([&] { return events("IAP_BOUGHT", since) == 1; }, 5));
        for (const auto& c : CallRecord::global().since(since))
            if (c.kind == "analytics" && (c.name == "IAP_BOUGHT" || c.name == "IAP_CLICKED")) {
                EXPECT_EQ(c.params["pack"], kStoreId) << c.name;
                EXPECT_EQ(c.params["screen"], "mainmenu") << c.name;
            }

        const RestartAd ad = restartInterstitial(run);
        EXPECT_TRUE(ad.recorded);
        EXPECT_FALSE(ad.shown);
        EXPECT_EQ(run.request({{"cmd", "state"}})["ads"]["fullScreen"], false);
        dataDir = run.dataDir();
    }
    ShellRun again("purchase-removeads-restart", ShellRunDef{.dataDir = dataDir});
    ASSERT_TRUE(again.untilReady());
    const double start = again.now();
    again.until([&] { return again.now() - start > 1.0; }, 5); // time for the banner to have come
    EXPECT_FALSE(banner(again));
    EXPECT_TRUE(GameIAP::IsRemoveAds());
    EXPECT_TRUE(GameAds::AdsRemoved());
    EXPECT_TRUE(Orvane::IAP::IAPManager::Find()->IsBoughtPackage(kStoreId));
    EXPECT_FALSE(restartInterstitial(again).shown);
}

// The preferences store started anew (set aside as broken): the framework's save file,
// scrambled with the device id, still reads, and the purchase comes back to the store.
TEST(PurchaseScenario, RemoveAdsOutlivesAPreferencesStoreThatStartsAnew) {
    std::string dataDir;
    {
        ShellRun run("purchase-store-reset");
        ASSERT_TRUE(run.untilReady());
        Orvane::IAP::IAPManager::Find()->HandleReward(GameIAP::REMOVE_ADS_PACK, 1);
        Orvane::SaveGameManager::I().Save(true, true, true);
        ASSERT_TRUE(GameAds::AdsRemoved());
        dataDir = run.dataDir();
    }
    for (const char* part : {"", "-wal", "-shm"})
        std::filesystem::remove(dataDir + "/prefs.sqlite" + part);
    ShellRun again("purchase-store-reset-again", ShellRunDef{.dataDir = dataDir});
    ASSERT_TRUE(again.untilReady());
    EXPECT_TRUE(GameAds::AdsRemoved());
    EXPECT_TRUE(GameIAP::IsRemoveAds());
    EXPECT_EQ(again.host().prefs().getInt("remove_ads_feature"), 1);
    EXPECT_FALSE(banner(again));
}

// Confirmed in the store, then the run ended before the reward was handed out: the next
// start hands it out.
TEST(PurchaseScenario, APurchaseTheStoreKeptIsDeliveredAtTheNextStart) {
    ShellRun run("purchase-delivered-late",
                 {.prefsStrings = {{"billing_owned_products", std::string(kStoreId) + "\n"}}});
    ASSERT_TRUE(run.untilReady());
    EXPECT_TRUE(GameIAP::IsRemoveAds());
    EXPECT_TRUE(GameAds::AdsRemoved());
    EXPECT_FALSE(banner(run));
}

TEST(PurchaseScenario, CancellingOnTheConfirmSheetKeepsThePopupAndTheAds) {
    ShellRun run("purchase-cancel");
    ASSERT_TRUE(run.untilReady());
    Orvane::UI::CanvasManager::Push(GlobalInfo::RemoveAdsPopup);
    const uint64_t since = CallRecord::global().nextSeq();
    ASSERT_EQ(run.click("RemoveAdsPopup/buttonRemoveAds"), "");
    ASSERT_EQ(run.click("*/buttonCancel"), "");
    ASSERT_TRUE(Orvane::IAP::IAPManager::Find()->WaitForStoreAnswers(kStoreWait));
    ASSERT_TRUE(run.until(
        [&] {
            for (const auto& c : CallRecord::global().since(since))
                if (c.name == "PurchaseFailed") return true;
            return false;
        },
        1));
    run.frames(2);
    EXPECT_TRUE(run.shown(GlobalInfo::RemoveAdsPopup));
    EXPECT_FALSE(GameAds::AdsRemoved());
    EXPECT_FALSE(Orvane::IAP::IAPManager::Find()->IsBoughtPackage(kStoreId));
    EXPECT_EQ(events("IAP_BOUGHT", since), 0u);
}

// Purchases made at launch or as a restore are delivered but never reported.
TEST(PurchaseScenario, OnlyPurchasesFromAScreenAreReported) {
    struct Case {
        const char* location;
        size_t reported;
    };
    for (const Case c : {Case{"launch", 0}, Case{"restore", 0}, Case{"mainmenu", 1}}) {
        SCOPED_TRACE(c.location);
        ShellRun run(std::string("purchase-report-") + c.location);
        ASSERT_TRUE(run.untilReady());
        const uint64_t since = CallRecord::global().nextSeq();
        bool answered = false, ok = false;
        std::string message;
        Orvane::IAP::IAPManager::Find()->PurchaseItem(
            "removeads",
            [&](bool success, const std::string& m) {
                answered = true;
                ok = success;
                message = m;
            },
            c.location);
        ASSERT_EQ(run.click("*/buttonBuy"), "");
        ASSERT_TRUE(Orvane::IAP::IAPManager::Find()->WaitForStoreAnswers(kStoreWait));
        ASSERT_TRUE(run.until([&] { return answered; }, 1));
        EXPECT_TRUE(ok);
        EXPECT_EQ(message, "removeads");
        EXPECT_TRUE(GameAds::AdsRemoved());
        run.frames(30);
        EXPECT_EQ(events("IAP_BOUGHT", since), c.reported);
        EXPECT_EQ(events("IAP_CLICKED", since), 1u);
    }
}
