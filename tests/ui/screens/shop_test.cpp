// The skin and outfit shop in whole headless runs, pressed through the driver.
#include <gtest/gtest.h>

#include "framework/ads/ads_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/prefs.h"
#include "engine/render/components.h"
#include "engine/ui/image.h"
#include "framework/core/call_record.h"
#include "gameplay/avatar/avatar_texture.h"
#include "gameplay/character/avatar_template.h"
#include "gameplay/character/character.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "ui/screens/popup_parts.h"
#include "ui/screens/skin_popup.h"
#include "ui/screens/ui_effects.h"

using Orvane::UI::CanvasManager;
using Quorrel::GlobalInfo;
using Quorrel::SkinPopup;
using testing_support::ShellRun;

namespace {

// These numbers serve as skin id and as tile index alike. The two agree for ids 0 to 16, where the
// tiles follow the skin table without a gap.
constexpr int kSprinter = 0; // 500 coins, the first tile
constexpr int kDancer = 2;   // one rewarded ad, the third tile

// Opens the shop as a player would, through the HUD's button. A helper that returns a value can't
// use ASSERT, so a failed step is just recorded here and the function goes on; the tests stop on
// their own null check of the result.
SkinPopup* openShop(ShellRun& run) {
    EXPECT_TRUE(run.untilReady());
    EXPECT_EQ(run.click("GamePlayMenu/buttonSkin"), "");
    return run.screen<SkinPopup>(GlobalInfo::SkinPopup);
}

bool owns(ShellRun& run, int skin) {
    const SkinUnlock* s = run.gm().userData.GetSkin(skin);
    return s && s->isUnlocked;
}

// Follows the preview's figure down to the texture on its Body mesh, and gives null if the body,
// its renderer, or the material is missing. The preview itself must not be null.
const eng::Image* bodyTexture(const eng::Animator* preview) {
    const eng::SceneObject* body = preview->object()->findDeep("Body");
    const auto* r = body ? body->get<eng::MeshRenderer>() : nullptr;
    return r && r->material ? r->material->texture.get() : nullptr;
}

// The texture a skin should wear in a given outfit. The tests compare it with bodyTexture by
// address, not by content, so both have to come from the same global cache. The outfit must be a
// valid index into the skin's outfit list.
const eng::Image* atlasOf(int skin, int outfit) {
    const auto& cfg = GlobalInfo::SkinConfigs.GetSkin(skin);
    return Quorrel::AvatarTextures::global()
        .get(cfg.outfitConfigs[static_cast<size_t>(outfit)].outfitTexture)
        .get();
}

// Asks the whole hierarchy, so an object under a hidden parent counts as not active even when its
// own switch is on. A null reference counts as not active too.
bool active(const eng::Ref<eng::SceneObject>& o) {
    return o && o->activeInHierarchy();
}

} // namespace

TEST(SkinShop, ACoinSkinNeedsItsWholePriceAndIsWornOnceBought) {
    ShellRun run("shop-coins");
    SkinPopup* shop = openShop(run);
    ASSERT_NE(shop, nullptr);
    UserData& u = run.gm().userData;
    const int before = u.currentSkinId();
    // One coin short of the price of 500: the refusal has to leave the coins, the ownership and
    // the worn skin as they were.
    u.setMoney(499);
    // The first tile keeps the template's name; the later ones are called skinItem plus their
    // index.
    ASSERT_EQ(run.click("SkinPopup/skinItemTemplate"), "");
    EXPECT_EQ(shop->skinConfig.id, kSprinter);
    EXPECT_EQ(shop->textCoinPrice->text, "500");
    ASSERT_EQ(run.click("SkinPopup/buttonUnlockByCoin"), "");
    EXPECT_EQ(u.money(), 499);
    EXPECT_FALSE(owns(run, kSprinter));
    EXPECT_EQ(u.currentSkinId(), before);
    EXPECT_TRUE(active(shop->buttonUnlockByCoin));
    // Refused where the player can see it: the price shakes and the coin bar flashes,
    // then both settle where they were.
    auto* shake = shop->buttonUnlockByCoin->get<Quorrel::Shake>();
    auto* flash = shop->textMoney->object()->parent()->get<Quorrel::Flash>();
    ASSERT_TRUE(shake && flash);
    EXPECT_TRUE(shake->playing());
    EXPECT_TRUE(flash->playing());
    const eng::Color barColour = Quorrel::PopupParts::Colors::Navy;
    run.frames(60);
    EXPECT_FALSE(shake->playing());
    EXPECT_FALSE(flash->playing());
    EXPECT_FLOAT_EQ(shop->buttonUnlockByCoin->get<eng::RectTransform>()->anchoredPosition.x, 0);
    EXPECT_EQ(flash->object()->get<eng::UIImage>()->color, barColour);

    u.setMoney(500);
    ASSERT_EQ(run.click("SkinPopup/buttonUnlockByCoin"), "");
    EXPECT_EQ(u.money(), 0);
    EXPECT_TRUE(owns(run, kSprinter));
    EXPECT_EQ(u.currentSkinId(), kSprinter);
    EXPECT_FALSE(active(shop->buttonUnlockByCoin));
    EXPECT_FALSE(shop->skinItems[0]->objLock->activeSelf());
    EXPECT_EQ(shop->textMoney->text, "0");
    // Stored: the record in the preferences store says so too.
    const eng::Json stored = run.request({{"cmd", "state"}})["userData"];
    EXPECT_EQ(stored["_money"], 0);
    EXPECT_EQ(stored["_currentSkinId"], kSprinter);
}

TEST(SkinShop, APurchaseIsStoredWholeWhenTheStoreFailsAfterItsFirstWrite) {
    ShellRun run("shop-one-save");
    SkinPopup* shop = openShop(run);
    ASSERT_NE(shop, nullptr);
    UserData& u = run.gm().userData;
    // Set before the save handler is swapped: a save caused by this or by choosing the tile would
    // otherwise use up the one write that gets through.
    u.setMoney(500);
    const int before = u.currentSkinId();
    ASSERT_EQ(run.click("SkinPopup/skinItemTemplate"), "");
    // A phone that dies during the purchase: only its first write reaches the store.
    int writes = 0;
    u.SetSaveHandler([&] {
        // The count goes up on all calls, but just the first one saves: the test is 0 == 0 then,
        // and 1 == 0 on the next. A purchase split over two saves would leave a half-done record
        // in the store and a count of 2.
        if (writes++ == 0) run.gm().SaveUserData();
    });
    ASSERT_EQ(run.click("SkinPopup/buttonUnlockByCoin"), "");
    // Puts a normal handler back. The counting one refers to a local variable that is destroyed
    // before the run is, so it must not stay in the user data.
    u.SetSaveHandler([&] { run.gm().SaveUserData(); });
    EXPECT_EQ(writes, 1) << "a purchase is one save";
    // That write holds all of it: the coins paid, the skin owned and worn.
    std::optional<UserData> stored =
        UserData::FromJSonString(run.host().prefs().getString(UserData::kSaveKey));
    ASSERT_TRUE(stored);
    const SkinUnlock* skin = stored->GetSkin(kSprinter);
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->isUnlocked);
    EXPECT_EQ(stored->money(), 0);
    EXPECT_EQ(stored->currentSkinId(), kSprinter);
    // Guards the check above: had the player already worn this skin, it would pass without a
    // purchase.
    EXPECT_NE(before, kSprinter);
}

TEST(SkinShop, AnAdSkinUnlocksAfterOneWatchedAdNotAfterOneClosedEarly) {
    ShellRun run("shop-ads");
    SkinPopup* shop = openShop(run);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(run.click("SkinPopup/skinItem2"), "");
    ASSERT_EQ(shop->skinConfig.id, kDancer);
    EXPECT_TRUE(active(shop->buttonUnlockByAds));
    EXPECT_FALSE(active(shop->buttonUnlockByCoin));
    // Marks the record before the first request, so that the count at the end covers both ads of
    // this test and nothing earlier.
    const uint64_t since = Orvane::CallRecord::global().nextSeq();

    // The rewarded unit must be loaded and past its safe second before each request.
    auto* ads = Orvane::Ads::AdsManager::I();
    ASSERT_TRUE(run.until([&] { return ads->IsRewardAvailable("", "", true); }, 10));
    ASSERT_EQ(run.click("SkinPopup/buttonUnlockByAds"), "");
    ASSERT_EQ(run.request({{"cmd", "ad"}, {"action", "close"}})["ok"], true);
    run.request({{"cmd", "advance"}, {"seconds", 1.2}}); // the wait for a late reward
    EXPECT_FALSE(owns(run, kDancer));

    ASSERT_TRUE(run.until([&] { return ads->IsRewardAvailable("", "", true); }, 10));
    ASSERT_EQ(run.click("SkinPopup/buttonUnlockByAds"), "");
    ASSERT_EQ(run.request({{"cmd", "ad"}, {"action", "watch"}})["ok"], true);
    ASSERT_TRUE(run.until([&] { return owns(run, kDancer); }, 10));
    EXPECT_EQ(run.gm().userData.currentSkinId(), kDancer);
    EXPECT_FALSE(active(shop->buttonUnlockByAds));
    // Requests are recorded whether or not they earn a reward, so the closed ad and the watched
    // one make 2. The 2 in the item type is the skin id, kDancer.
    int shows = 0;
    for (const auto& c : Orvane::CallRecord::global().since(since))
        if (c.name == "ShowRewardVideo") {
            ++shows;
            EXPECT_EQ(c.params["location"], "SkinPopup");
            EXPECT_EQ(c.params["item_type"], "skin_id 2");
        }
    EXPECT_EQ(shows, 2);
}

TEST(SkinShop, TappingALockedSkinOnlyPreviewsItAndAnOwnedOneIsWornAtOnce) {
    ShellRun run("shop-preview");
    SkinPopup* shop = openShop(run);
    ASSERT_NE(shop, nullptr);
    UserData& u = run.gm().userData;
    const int worn = u.currentSkinId();
    ASSERT_EQ(run.click("SkinPopup/skinItem1"), ""); // the Boxer, 800 coins
    EXPECT_EQ(shop->textCharacterName->text, "Boxer");
    EXPECT_EQ(u.currentSkinId(), worn);
    EXPECT_EQ(bodyTexture(shop->characterAnimator1.get()), atlasOf(1, u.currentOutfit()));
    EXPECT_TRUE(shop->skinItems[1]->objSelected->activeSelf());
    // The preview plays the appear animation: a win first, then an idle.
    EXPECT_TRUE(shop->characterAnimator1->currentStateName(0).starts_with("Win_"));
    ASSERT_TRUE(run.until(
        [&] {
            // During a blend the current state is still the win and the idle is the next one, so
            // either place counts.
            return shop->characterAnimator1->currentStateName(0).starts_with("Idle_") ||
                   shop->characterAnimator1->nextStateInfo(0).name.starts_with("Idle_");
        },
        5));

    // Sky (id 12) is free and owned: a tap wears it.
    const size_t sky = 12; // tiles follow the table: ids 0..16, then 19
    ASSERT_EQ(run.click("SkinPopup/skinItem" + std::to_string(sky)), "");
    EXPECT_EQ(u.currentSkinId(), 12);
    EXPECT_FALSE(active(shop->buttonUnlockByAds));
    EXPECT_FALSE(active(shop->buttonUnlockByCoin));
}

TEST(SkinShop, ItOpensOnWhatIsWornNotOnWhatWasLastPreviewed) {
    ShellRun run("shop-reopen");
    SkinPopup* shop = openShop(run);
    ASSERT_NE(shop, nullptr);
    const UserData& u = run.gm().userData;
    const struct {
        const char* tab;
        const char* locked; // a tile the player does not own
    } cases[] = {{"SkinPopup/buttonOutfit", "SkinPopup/outfitItem3"},
                 {"SkinPopup/buttonSkin", "SkinPopup/skinItem1"}};
    // The outfits tab goes first and the skins tab second, so the loop also switches back. In
    // both, a locked tile is previewed, the shop is closed and then opened again from the HUD.
    for (const auto& c : cases) {
        ASSERT_EQ(run.click(c.tab), "") << c.tab;
        ASSERT_EQ(run.click(c.locked), "") << c.locked;
        ASSERT_EQ(run.click("SkinPopup/buttonBack"), "");
        ASSERT_EQ(run.click("GamePlayMenu/buttonSkin"), "");
        // The same object comes back, so whatever the preview left in it would still be there
        // unless the opening resets it.
        ASSERT_EQ(run.screen<SkinPopup>(GlobalInfo::SkinPopup), shop);
        // The skins tab shows the worn skin; the outfits tab its model in the worn outfit.
        const int model = shop->isSkin ? u.currentSkinId() : SkinPopup::kOutfitPreviewSkins[0];
        EXPECT_EQ(bodyTexture(shop->characterAnimator1.get()), atlasOf(model, u.currentOutfit())) << c.locked;
        if (shop->isSkin) {
            EXPECT_EQ(shop->skinSelected->skinConfig.id, u.currentSkinId());
        } else {
            EXPECT_EQ(shop->outfitSelected->outfitId, u.currentOutfit());
        }
    }
}

TEST(SkinShop, AGiftedOutfitShowsAsOwnedOnTheNextOpeningAndLockedOutfitsOfferNoUnlock) {
    ShellRun run("shop-outfits");
    SkinPopup* shop = openShop(run);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(run.click("SkinPopup/buttonOutfit"), "");
    // Three previews in the outfit, skins 12, 20 and 17, all in the same animation.
    ASSERT_TRUE(shop->characterAnimator2->object()->activeInHierarchy());
    ASSERT_TRUE(shop->characterAnimator3->object()->activeInHierarchy());
    EXPECT_TRUE(shop->shadow2->activeInHierarchy());
    EXPECT_EQ(bodyTexture(shop->characterAnimator1.get()), atlasOf(12, 0));
    EXPECT_EQ(bodyTexture(shop->characterAnimator2.get()), atlasOf(20, 0));
    EXPECT_EQ(bodyTexture(shop->characterAnimator3.get()), atlasOf(17, 0));
    EXPECT_EQ(shop->characterAnimator1->currentStateName(0), shop->characterAnimator2->currentStateName(0));
    EXPECT_EQ(shop->characterAnimator1->currentStateName(0), shop->characterAnimator3->currentStateName(0));
    // A locked outfit: previewed, never sold.
    ASSERT_EQ(run.click("SkinPopup/outfitItem3"), "");
    EXPECT_EQ(shop->textCharacterName->text, "Checks");
    EXPECT_FALSE(active(shop->buttonUnlockByAds));
    EXPECT_FALSE(active(shop->buttonUnlockByCoin));
    EXPECT_EQ(run.gm().userData.currentOutfit(), 0);
    EXPECT_EQ(bodyTexture(shop->characterAnimator2.get()), atlasOf(20, 3));
    // The record is looked up before the gift and read again through the same pointer afterwards,
    // so the unlocking has to change it in place.
    OutfitUnlock* gifted = run.gm().userData.GetOutfit(1);
    ASSERT_NE(gifted, nullptr);
    EXPECT_FALSE(gifted->isUnlocked);
    ASSERT_EQ(run.click("SkinPopup/buttonBack"), "");

    // The win popup's gift, while the shop is closed.
    run.gm().ShowUnlockNextOutfit([] {});
    ASSERT_TRUE(run.shown(GlobalInfo::NewOutfitPopup));
    CanvasManager::Pop(GlobalInfo::NewOutfitPopup);
    CanvasManager::PopAllLayer(Orvane::UI::eUILayer::Popup);
    EXPECT_TRUE(gifted->isUnlocked);
    CanvasManager::Push(GlobalInfo::SkinPopup);
    ASSERT_EQ(shop->outfitItems.size(), 6u);
    EXPECT_FALSE(shop->outfitItems[1]->objLock->activeSelf());
    EXPECT_TRUE(shop->outfitItems[2]->objLock->activeSelf());
    // The flag is down once the shop has opened; the tiles checked above show that the update was
    // done.
    EXPECT_FALSE(SkinPopup::IsNeedUpdate);
    ASSERT_EQ(run.click("SkinPopup/outfitItem1"), "");
    EXPECT_EQ(run.gm().userData.currentOutfit(), 1);
}

TEST(SkinShop, ClosingTheShopReDressesTheAvatarsInTheModeScene) {
    ShellRun run("shop-redress");
    ASSERT_TRUE(run.untilReady());
    Quorrel::GameManager& gm = run.gm();
    // The templates have to be there before a character is spawned from them.
    Quorrel::registerCharacterTemplates(GlobalInfo::SkinConfigs, {.ragdoll = false});
    Quorrel::Character* player =
        Quorrel::Character::Spawn(*run.engine().scenes().active(), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
    // Marked as the player before it is dressed, so that it takes the skin from the user data; the
    // check below confirms this starting point.
    player->isPlayer = true;
    player->Init();
    player->OnOutfitChanged();
    ASSERT_EQ(player->skinConfig.id, gm.userData.currentSkinId());

    SkinPopup* shop = openShop(run);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(run.click("SkinPopup/skinItem14"), ""); // Sunny, free
    EXPECT_EQ(gm.userData.currentSkinId(), 14);
    EXPECT_NE(player->skinConfig.id, 14); // not before the shop closes
    ASSERT_EQ(run.click("SkinPopup/buttonBack"), "");
    EXPECT_EQ(player->skinConfig.id, 14);
    const eng::SceneObject* body = player->figure()->findDeep("Body");
    // The config alone does not prove the change: the texture on the figure's body has to be the
    // new one too.
    EXPECT_EQ(body->get<eng::MeshRenderer>()->material->texture.get(),
              atlasOf(14, gm.userData.currentOutfit()));
    // The shop's camera leaves with it.
    EXPECT_FALSE(shop->stage()->activeSelf());
}
