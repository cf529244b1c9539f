/*
 * Builds the shop's widget tree, fills its two lists of tiles from the skin tables, and turns a
 * pressed tile into a preview and, for owned items, a change to the player record. Build makes the
 * parts; onCreate then finds them by name, so the names in both must agree. Tab presses, the
 * opening of the shop and finished ads all lead to OnChooseSkin or OnChooseOutfit, which dress the
 * preview figures. The tab flag isSkin and the skin on show, skinConfig, decide what an unlock
 * button buys.
 */
#include "ui/screens/skin_popup.h"

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/scroll_rect.h"
#include "framework/ui/canvas_manager.h"
#include "gameplay/avatar/skin_dressing.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/popup_parts.h"
#include "ui/screens/ui_effects.h"

namespace Quorrel {

using namespace Orvane::UI;
namespace P = PopupParts;

namespace {

// Canvas layout (1080 x 1920, origin bottom left): the stage shows above the panel.
constexpr float kPanelHeight = 760;
// Six columns take 6 * 172 = 1032 of the list view's 1040 units. Outfit tiles use this step plus
// 80, so three of them take 756.
constexpr float kTileStep = 172; // canvas units between tile centres
constexpr float kListPad = 14;   // canvas units above the first row (its selection ring shows)
constexpr int kSkinColumns = 6;
constexpr int kOutfitColumns = 3;

// Columns are centred on x = 0 and rows run downwards. Index 7 with 6 columns and a step of 172 is
// column 1, row 1: x = (1 - 2.5) * 172 = -258 and y = -14 - 172 = -186.
eng::Vec2 tilePosition(size_t index, int columns, float step) {
    const int col = static_cast<int>(index) % columns, row = static_cast<int>(index) / columns;
    const float x = (static_cast<float>(col) - (static_cast<float>(columns) - 1) * 0.5f) * step;
    return {x, -kListPad - static_cast<float>(row) * step};
}

// Anchor and pivot are both top centre, so the position is that of the tile's top edge, as
// fitContent assumes when it sums the rows. The tile keeps the size it came with.
void placeTile(eng::SceneObject* tile, size_t index, int columns, float step) {
    if (auto* rt = tile->get<eng::RectTransform>()) {
        rt->place({0.5f, 1}, tilePosition(index, columns, step), rt->sizeDelta);
        rt->pivot = {0.5f, 1};
    }
}

// Null while there is no GameManager, so callers test it before use. The pointer leads into the
// manager's own data, so changes made through it are changes to the live record.
UserData* record() {
    GameManager* gm = GameManager::I();
    return gm ? &gm->userData : nullptr;
}

// A list's view under the tabs, named name: masked, its content (contentName) scrolling
// by drag or wheel should the table outgrow it. Returns the content.
eng::SceneObject* listView(eng::SceneObject* panel, const char* name, const char* contentName) {
    eng::SceneObject* view = panel->createChild(name);
    auto* rt = view->add<eng::RectTransform>();
    rt->place({0.5f, 1}, {0, -165}, {1040, 580});
    rt->pivot = {0.5f, 1};
    // Fully clear, like the Blocker in Build: it draws nothing but gives the view a surface that
    // takes presses between the tiles.
    view->add<eng::UIImage>()->color = {0, 0, 0, 0};
    view->add<eng::RectMask>();
    eng::SceneObject* content = view->createChild(contentName);
    auto* crt = content->add<eng::RectTransform>();
    // The content spans the view's width and hangs from its top edge, so extra height grows
    // downwards. With these anchors a sizeDelta.x of 0 means as wide as the view, while y is the
    // height itself, replaced later by fitContent.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 580};
    view->add<eng::ScrollRect>()->content = crt;
    return content;
}

// The content's height for count tiles in rows of columns.
void fitContent(eng::SceneObject* content, size_t count, int columns, float step) {
    auto* rt = content ? content->get<eng::RectTransform>() : nullptr;
    if (!rt) return;
    // Division rounded up: 13 tiles in 6 columns give (13 + 5) / 6 = 3 rows, and no tiles give 0
    // rows.
    const size_t rows = (count + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    // Padding counts above and below. Three skin rows need 28 + 516 = 544 units and fit the 580 of
    // the view; a fourth makes 716 and the list scrolls.
    rt->sizeDelta.y = 2 * kListPad + static_cast<float>(rows) * step;
}

// x is measured from the panel's centre line. At -240 and 240 the 440 wide tabs leave a gap of 40
// between them.
eng::SceneObject* tab(eng::SceneObject* panel, const char* name, float x, const char* label, GameIcon icon) {
    eng::SceneObject* t =
        P::Rounded(panel, name, {.anchor = {0.5f, 1}, .position = {x, -20}, .size = {440, 120}},
                   ShopColors::TabDeActive, 40);
    t->get<eng::RectTransform>()->pivot = {0.5f, 1};
    P::IconImage(t, "Icon", P::At(-130, 0, 64, 64), icon);
    P::Caption(t, "Label", P::At(40, 0, 280, 90), label, 54, {1, 1, 1, 1}, 4, P::Colors::Navy);
    eng::SceneObject* choose = P::Rounded(
        t, "objChoose", {.anchor = {0.5f, 0}, .position = {0, -14}, .size = {120, 14}}, P::Colors::Yellow, 7);
    // The marker hangs over the tab's lower edge and must not take presses meant for the tab.
    choose->get<eng::UIImage>()->raycastTarget = false;
    t->add<eng::Button>();
    t->add<P::PressGrow>();
    t->add<SkinButtonTab>();
    return t;
}

} // namespace

// Only makes objects: no table row or player data is read here. Captions start with placeholders
// such as "0" that ShowMoney and OnChooseSkin overwrite.
std::unique_ptr<eng::SceneObject> SkinPopup::Build() {
    auto root = Kit::Root(GlobalInfo::SkinPopup);
    eng::SceneObject* r = root.get();
    // Nothing under the shop takes presses; the stage shows through this clear layer.
    eng::SceneObject* blocker = r->createChild("Blocker");
    blocker->add<eng::RectTransform>()->stretch();
    blocker->add<eng::UIImage>()->color = {0, 0, 0, 0};
    eng::SceneObject* top = P::Rounded(
        r, "topBar", {.anchor = {0.5f, 1}, .position = {0, 40}, .size = {1080, 260}}, P::Colors::Navy, 44);
    // With the pivot at the top, y = 40 puts the bar's upper 40 units off the screen, which hides
    // its top rounded corners and leaves 220 of its 260 units in view.
    top->get<eng::RectTransform>()->pivot = {0.5f, 1};
    top->get<eng::UIImage>()->raycastTarget = false;
    P::Caption(top, "title", P::At(-60, -15, 300, 90), "SHOP", 64, {1, 1, 1, 1}, 4,
               P::Darker(P::Colors::Navy, 0.5f));
    eng::SceneObject* back =
        P::RoundButton(r, "buttonBack", {.anchor = {0, 1}, .position = {30, -40}, .size = {150, 150}},
                       GameIcon::Arrow, P::Colors::Blue);
    if (eng::SceneObject* arrow = P::FaceOf(back)->findChild("Icon")) arrow->setLocalEuler({0, 0, 180});
    eng::SceneObject* money = P::Rounded(
        r, "moneyBar", {.anchor = {1, 1}, .position = {-30, -60}, .size = {330, 110}}, P::Colors::Navy, 55);
    money->add<Flash>();
    P::IconImage(money, "Coin", P::At(-115, 0, 92, 92), GameIcon::Coin);
    P::Caption(money, "textMoney", P::At(40, 0, 210, 90), "0", 60, {1, 1, 1, 1})->alignment =
        eng::TextAnchor::MiddleCenter;
    // The name sits under the top bar, clear of the tallest hat on the stage.
    P::Caption(r, "textCharacterName", {.anchor = {0.5f, 1}, .position = {0, -262}, .size = {860, 90}}, "",
               64, {1, 1, 1, 1}, 6, P::Colors::Navy);
    // The unlock buttons stand on the stage's floor, above the panel.
    eng::SceneObject* coin =
        P::Button(r, "buttonUnlockByCoin",
                  {.anchor = {0.5f, 0}, .position = {0, kPanelHeight + 100}, .size = {480, 160}}, "",
                  P::Colors::Yellow);
    P::IconImage(P::FaceOf(coin), "Coin", P::At(-150, 0, 100, 100), GameIcon::Coin);
    P::Caption(P::FaceOf(coin), "textCoinPrice", P::At(50, 2, 300, 130), "0", 76, {1, 1, 1, 1}, 5,
               P::Darker(P::Colors::Yellow, 0.45f));
    // Sits on the button object itself, because ShowNotEnoughCoins looks for it there and not on
    // the button's face.
    coin->add<Shake>();
    eng::SceneObject* ads =
        P::Button(r, "buttonUnlockByAds",
                  {.anchor = {0.5f, 0}, .position = {0, kPanelHeight + 100}, .size = {480, 160}}, "UNLOCK",
                  P::Colors::Green, true, GameIcon::Ad);
    (void)ads;
    // The panel with the tabs and the lists.
    eng::SceneObject* panel =
        P::Rounded(r, "Panel", {.anchor = {0.5f, 0}, .position = {0, -40}, .size = {1080, kPanelHeight + 40}},
                   P::Colors::Cream, 60);
    // The panel's bottom lies 40 units below the screen edge and its height is 800, so its top is
    // at exactly kPanelHeight. The unlock buttons are placed from that same number.
    panel->get<eng::RectTransform>()->pivot = {0.5f, 0};
    tab(panel, "buttonSkin", -240, "SKINS", GameIcon::Heart);
    tab(panel, "buttonOutfit", 240, "OUTFITS", GameIcon::Star);
    // The skin template is made inside the scrolling content because InitListSkins uses it as a
    // real tile and puts the clones beside it.
    SkinItemUi::BuildTemplate(listView(panel, "listSkins", "skinsContent"), "skinItemTemplate");
    // listView returns the content, so parent() is the view. The outfit template therefore stays
    // outside outfitContainer and is never laid out as a tile.
    eng::SceneObject* outfits = listView(panel, "listOutfits", "outfitContainer")->parent();
    OutfitItemUi::BuildTemplate(outfits, "outfitItemTemplate");
    // Added after the parts, so that they exist whenever onCreate looks them up.
    root->add<SkinPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

// Binds the members to the parts Build named, then makes the stage and the tiles.
void SkinPopup::onCreate() {
    eng::SceneObject* r = object();
    buttonSkin = Kit::PartAs<SkinButtonTab>(r, "buttonSkin");
    buttonOutfit = Kit::PartAs<SkinButtonTab>(r, "buttonOutfit");
    listSkins = Kit::Part(r, "listSkins");
    listOutfits = Kit::Part(r, "listOutfits");
    outfitContainer = Kit::Part(r, "outfitContainer");
    buttonBack = Kit::Part(r, "buttonBack");
    buttonUnlockByCoin = Kit::Part(r, "buttonUnlockByCoin");
    buttonUnlockByAds = Kit::Part(r, "buttonUnlockByAds");
    textCharacterName = Kit::PartAs<eng::Text>(r, "textCharacterName");
    textCoinPrice = Kit::PartAs<eng::Text>(r, "textCoinPrice");
    textMoney = Kit::PartAs<eng::Text>(r, "textMoney");
    skinItemTemplate = Kit::Part(r, "skinItemTemplate");
    outfitItemTemplate = Kit::Part(r, "outfitItemTemplate");
    // This template is just a pattern for TakeOutfitItem to copy, so it stays hidden. The skin
    // template is left active, being the first tile.
    Kit::SetActive(outfitItemTemplate, false);
    Kit::OnClick(r, "buttonBack", [this] { Pop(); });
    Kit::OnClick(r, "buttonUnlockByAds", [this] { OnClickButtonUnlockByAds(); });
    Kit::OnClick(r, "buttonUnlockByCoin", [this] { OnClickButtonUnlockByCoin(); });
    Kit::OnClick(r, "buttonSkin", [this] { OnButtonSkinClick(); });
    Kit::OnClick(r, "buttonOutfit", [this] { OnButtonOutfitClick(); });
    // Must come before InitListSkins, which dresses the preview figures this call creates.
    BuildStage();
    InitListSkins();
}

namespace {

// The screens under the shop would draw over its stage; they fade out while it is open.
eng::CanvasGroup* menuLayer() {
    eng::RectTransform* ui = CanvasManager::UIRectTrans();
    eng::SceneObject* menus = ui ? ui->object()->findChild(LayerName(eUILayer::Menu)) : nullptr;
    if (!menus) return nullptr;
    auto* g = menus->get<eng::CanvasGroup>();
    return g ? g : menus->add<eng::CanvasGroup>();
}

} // namespace

void SkinPopup::onEnable() {
    // Only the alpha changes: the screens below stay active and keep their state, while the
    // Blocker keeps presses from them.
    if (eng::CanvasGroup* g = menuLayer()) g->alpha = 0;
    SetStageVisible(true);
    ShowMoney();
    // The handle is kept so that onDisable can remove the listener. Without that removal each
    // opening would add another one, and a call could reach a popup that no longer exists.
    moneyListener_ = UserData::onMoneyChanged.add([this] { ShowMoney(); });
}

void SkinPopup::onDisable() {
    if (eng::CanvasGroup* g = menuLayer()) g->alpha = 1;
    UserData::onMoneyChanged.remove(moneyListener_);
    SetStageVisible(false);
}

// The stage is created in the scene and not under the popup, so it does not go away with it. The
// reference is empty if the stage has been destroyed already.
void SkinPopup::onDestroy() {
    if (eng::SceneObject* s = stage_.get()) eng::destroy(s);
}

void SkinPopup::ShowMoney() {
    const UserData* u = record();
    Kit::SetText(textMoney, fmt::format("{}", u ? u->money() : 0));
}

void SkinPopup::ShowNotEnoughCoins() {
    if (eng::SceneObject* b = buttonUnlockByCoin.get())
        if (auto* shake = b->get<Shake>()) shake->Play();
    // The Flash component is on moneyBar, reached here as the parent of the caption, so textMoney
    // has to remain a direct child of the bar.
    if (eng::SceneObject* bar = textMoney ? textMoney->object()->parent() : nullptr)
        if (auto* flash = bar->get<Flash>()) flash->Play();
}

// Both buttons stand on the same spot, so at most one may be true. Both are false for an owned
// skin and for outfits.
void SkinPopup::ShowUnlockButtons(bool coin, bool ads) {
    Kit::SetActive(buttonUnlockByCoin, coin);
    Kit::SetActive(buttonUnlockByAds, ads);
}

// Can be run again: live skin tiles are kept, missing ones are cloned, surplus ones are hidden,
// and outfit tiles pass through the pool. It ends on the skins tab.
void SkinPopup::InitListSkins() {
    // Skins on show, in table order; the template is the first tile.
    std::vector<const Data::SkinConfig*> shown;
    for (const Data::SkinConfig& s : GlobalInfo::SkinConfigs.Skins)
        if (s.isShow) shown.push_back(&s);
    // References to destroyed tiles go first, so that the size used below counts living tiles
    // only.
    std::erase_if(skinItems, [](const eng::Ref<SkinItemUi>& i) { return !i; });
    if (skinItems.empty() && skinItemTemplate) skinItems.push_back(skinItemTemplate->get<SkinItemUi>());
    eng::SceneObject* list = skinItemTemplate ? skinItemTemplate->parent() : nullptr;
    fitContent(list, shown.size(), kSkinColumns, kTileStep);
    // Clones fill the gap up to the number on show: with 9 skins the template is joined by 8
    // clones, named skinItem1 to skinItem8.
    while (list && skinItems.size() < shown.size()) {
        eng::SceneObject* o = object()->scene()->instantiate(*skinItemTemplate, list);
        o->setName(fmt::format("skinItem{}", skinItems.size()));
        skinItems.push_back(o->get<SkinItemUi>());
    }
    const UserData* u = record();
    SkinItemUi* selected = nullptr;
    for (size_t i = 0; i < skinItems.size(); ++i) {
        SkinItemUi* item = skinItems[i].get();
        const bool used = i < shown.size();
        item->object()->setActive(used);
        if (!used) continue;
        placeTile(item->object(), i, kSkinColumns, kTileStep);
        item->Init(*shown[i], this);
        if (u && shown[i]->id == u->currentSkinId()) selected = item;
    }
    // The worn skin may have isShow off, or there may be no record; the first tile then stands in.
    // With nothing on show that tile is hidden, so nothing is selected.
    if (!selected && !skinItems.empty() && !shown.empty()) selected = skinItems.front().get();
    if (selected) {
        skinSelected = selected;
        selected->SetSelected();
        skinConfig = selected->skinConfig;
    }

    // Outfit tiles go back to the pool and come out again in table order.
    for (auto& o : outfitItems)
        if (OutfitItemUi* item = o.get()) item->object()->setActive(false);
    outfitItems.clear();
    // The old selection may come back as a different outfit's tile, so it must not be carried
    // over.
    outfitSelected = nullptr;
    fitContent(outfitContainer.get(), GlobalInfo::SkinConfigs.Outfits.size(), kOutfitColumns, kTileStep + 80);
    for (const Data::OutfitConfig& row : GlobalInfo::SkinConfigs.Outfits) {
        OutfitItemUi* item = TakeOutfitItem();
        if (!item) break;
        item->object()->setLocalScale({1, 1, 1});
        // The size before the push is this tile's slot, which is why the list was cleared above.
        // The step has to equal the one given to fitContent.
        placeTile(item->object(), outfitItems.size(), kOutfitColumns, kTileStep + 80);
        item->outfitId = row.id;
        item->object()->setName(fmt::format("outfitItem{}", row.id));
        item->Init(row, this);
        outfitItems.push_back(item);
        // Has to happen before the next TakeOutfitItem, which would otherwise see this tile as
        // free and hand it out twice.
        item->object()->setActive(true);
        if (u && row.id == u->currentOutfit()) {
            item->SetSelected();
            OnChooseOutfit(item);
        } else {
            item->SetNormal();
        }
    }
    // OnChooseOutfit in the loop dresses the first figure in a fixed preview skin, so the selected
    // skin is put back on it here.
    if (eng::SceneObject* main = characterAnimator1 ? characterAnimator1->object() : nullptr)
        ChangeSkin(*main, skinConfig, u ? u->currentOutfit() : 0);
    OnButtonSkinClick();
}

// Hands out the first inactive tile of the pool, or clones a new one. Null means the template or
// the container is gone.
OutfitItemUi* SkinPopup::TakeOutfitItem() {
    std::erase_if(pool, [](const eng::Ref<OutfitItemUi>& i) { return !i; });
    for (auto& p : pool)
        if (!p->object()->activeSelf()) return p.get();
    if (!outfitItemTemplate || !outfitContainer) return nullptr;
    eng::SceneObject* o = object()->scene()->instantiate(*outfitItemTemplate, outfitContainer.get());
    // A new tile leaves here inactive like a reused one; the caller shows it once it is filled.
    o->setActive(false);
    OutfitItemUi* item = o->get<OutfitItemUi>();
    pool.push_back(item);
    return item;
}

void SkinPopup::Init(const InitParams&) {
    IsShow = true;
    if (eng::Animator* main = characterAnimator1.get()) {
        TurnToFront(main);
        // Picks Idle_2, Idle_3 or Idle_4. It gives the figure a pose even if no tile gets chosen
        // below and no appear animation starts.
        main->play(fmt::format("Idle_{}", eng::Random::global().range(2, 5)), 0);
    }
    CheckUpdateUI();
    // It opens on what the player wears, whatever was being looked at when it closed.
    if (isSkin)
        OnButtonSkinClick();
    else
        OnButtonOutfitClick();
}

void SkinPopup::Pop() {
    // A second press on the back button while the shop is already closed must not send the outfit
    // event again.
    if (!IsOpen()) return;
    GameManager::onOutfitChanged.invoke();
    BaseUIMenu::Pop();
    IsShow = false;
}

// IsNeedUpdate refers to a flag in ScreenFlags, so other screens can ask for a refresh without
// touching the shop. One request is served once, when the shop next opens.
void SkinPopup::CheckUpdateUI() {
    if (!IsNeedUpdate) return;
    IsNeedUpdate = false;
    for (auto& s : skinItems)
        if (SkinItemUi* item = s.get()) {
            item->UpdateState();
            item->UpdateAvatar();
        }
    for (auto& o : outfitItems)
        if (OutfitItemUi* item = o.get()) item->UpdateState();
}

// Goes back to the worn skin each time, so a skin that was merely being looked at loses the
// selection when the tab is pressed.
void SkinPopup::OnButtonSkinClick() {
    isSkin = true;
    if (SkinButtonTab* t = buttonSkin.get()) t->SetActive();
    if (SkinButtonTab* t = buttonOutfit.get()) t->SetDeActive();
    Kit::SetActive(listSkins, true);
    Kit::SetActive(listOutfits, false);
    Kit::SetActive(shadow2, false);
    Kit::SetActive(shadow3, false);
    if (characterAnimator2) characterAnimator2->object()->setActive(false);
    if (characterAnimator3) characterAnimator3->object()->setActive(false);
    const UserData* u = record();
    // Tiles that are switched off are skipped, since a surplus tile can still hold the config of
    // an earlier fill.
    for (auto& s : skinItems)
        if (SkinItemUi* item = s.get();
            item && item->object()->activeSelf() && u && item->skinConfig.id == u->currentSkinId()) {
            OnChooseSkin(item);
            return;
        }
    if (SkinItemUi* item = skinSelected.get()) OnChooseSkin(item);
}

void SkinPopup::OnButtonOutfitClick() {
    isSkin = false;
    if (SkinButtonTab* t = buttonOutfit.get()) t->SetActive();
    if (SkinButtonTab* t = buttonSkin.get()) t->SetDeActive();
    Kit::SetActive(listOutfits, true);
    Kit::SetActive(listSkins, false);
    Kit::SetActive(shadow2, true);
    Kit::SetActive(shadow3, true);
    // The figures must be active before OnChooseOutfit runs, because PlayAppear passes over
    // inactive ones.
    if (characterAnimator2) characterAnimator2->object()->setActive(true);
    if (characterAnimator3) characterAnimator3->object()->setActive(true);
    const UserData* u = record();
    for (auto& o : outfitItems)
        if (OutfitItemUi* item = o.get(); item && u && item->outfitId == u->currentOutfit()) {
            OnChooseOutfit(item);
            return;
        }
}

// Any skin can be tried on the figure, but only an owned one is written to the record as worn.
void SkinPopup::OnChooseSkin(SkinItemUi* item) {
    if (!item) return;
    // Cleared before the new tile is marked, so pressing the selected tile again still leaves it
    // selected.
    if (SkinItemUi* previous = skinSelected.get()) previous->SetNormal();
    skinSelected = item;
    item->SetSelected();
    skinConfig = item->skinConfig;
    Kit::SetText(textCharacterName, skinConfig.name);
    UserData* u = record();
    if (item->isOwned()) {
        ShowUnlockButtons(false, false);
        if (u) u->setCurrentSkinId(skinConfig.id);
    } else if (skinConfig.unlockType == UnlockType::Cash) {
        ShowUnlockButtons(true, false);
        Kit::SetText(textCoinPrice, fmt::format("{}", skinConfig.price));
    } else {
        // Every unlock type other than Cash gets the ad button.
        ShowUnlockButtons(false, true);
    }
    if (eng::Animator* main = characterAnimator1.get()) {
        ChangeSkin(*main->object(), skinConfig, u ? u->currentOutfit() : 0);
        // An earlier RoutineAppear may still be waiting out its win animation and would cross-fade
        // to idle in the middle of the new one.
        stopAllRoutines();
        PlayAppear({main});
    }
}

void SkinPopup::OnChooseOutfit(OutfitItemUi* item) {
    if (!item) return;
    if (OutfitItemUi* previous = outfitSelected.get()) previous->SetNormal();
    Kit::SetText(textCharacterName, item->outfitConfig.name);
    outfitSelected = item;
    item->SetSelected();
    ShowUnlockButtons(false, false);
    if (item->isOwned()) {
        if (UserData* u = record()) u->setCurrentOutfit(item->outfitId);
        // Runs after setCurrentOutfit, so the skin tiles refresh against the new outfit and not
        // the previous one.
        for (auto& s : skinItems)
            if (SkinItemUi* skin = s.get()) skin->UpdateAvatar();
    }
    eng::Animator* previews[3] = {characterAnimator1.get(), characterAnimator2.get(),
                                  characterAnimator3.get()};
    // Shows one outfit on three bodies: previews 1, 2 and 3 wear skins 12, 20 and 17. Figures that
    // are missing are skipped here and in PlayAppear.
    for (int i = 0; i < 3; ++i)
        if (previews[i])
            ChangeSkin(*previews[i]->object(), GlobalInfo::SkinConfigs.GetSkin(kOutfitPreviewSkins[i]),
                       item->outfitId);
    stopAllRoutines();
    PlayAppear({previews[0], previews[1], previews[2]});
}

void SkinPopup::OnClickButtonUnlockByCoin() {
    UserData* u = record();
    if (!u || skinConfig.unlockType != UnlockType::Cash) return;
    // Having exactly the price is enough: 500 coins buy a skin for 500 and leave 0.
    if (u->money() < skinConfig.price) return ShowNotEnoughCoins();
    // The coins, the unlock and the choice are stored together or not at all.
    u->Change([&] {
        u->setMoney(u->money() - skinConfig.price);
        // Opens a Change of its own inside this one, so Change has to keep working when nested.
        UnlockSkin();
    });
}

void SkinPopup::OnClickButtonUnlockByAds() {
    // The ad can end after the shop has been destroyed, so the callback holds a reference it can
    // test instead of this. The id is copied because skinConfig follows whatever is chosen
    // meanwhile.
    eng::Ref<SkinPopup> self(this);
    const int32_t id = skinConfig.id;
    GameAds::ShowRewardAds(
        [self, id](bool earned) {
            SkinPopup* p = self.get();
            if (!earned || !p) return;
            // The reward goes to the skin the ad was watched for, even if another one is
            // on show by now.
            if (p->skinConfig.id != id || !p->isSkin) {
                // Sets isSkin, on which UnlockSkin branches, but also selects the worn skin. The
                // loop after it then moves the selection to the skin of the ad.
                p->OnButtonSkinClick();
                for (auto& s : p->skinItems)
                    if (SkinItemUi* item = s.get(); item && item->skinConfig.id == id) p->OnChooseSkin(item);
            }
            // UnlockSkin acts on skinConfig, so it may run only once that is the skin the ad was
            // for.
            if (p->skinConfig.id == id) p->UnlockSkin();
        },
        kAdLocation, fmt::format("skin_id {}", id));
}

// Shared by the coin and ad paths; payment is settled before the call. The open tab decides
// whether skinConfig or the selected outfit is meant.
void SkinPopup::UnlockSkin() {
    UserData* u = record();
    if (!u) return;
    // Owned and worn in one save: a skin is never worn without being owned.
    u->Change([&] {
        if (isSkin) {
            u->UnlockSkin(skinConfig.id);
            u->setCurrentSkinId(skinConfig.id);
        } else if (OutfitItemUi* o = outfitSelected.get()) {
            // An outfit that is already unlocked is not written a second time.
            if (OutfitUnlock* rec = u->GetOutfit(o->outfitId); rec && !rec->isUnlocked) {
                rec->isUnlocked = true;
                u->Save();
            }
            u->setCurrentOutfit(o->outfitId);
        }
    });
    if (SkinItemUi* s = skinSelected.get()) s->UpdateState();
    ShowUnlockButtons(false, false);
}

// This call and the two below just forward to SkinDressing and return its result, so changes to
// how figures are dressed belong there.
bool SkinPopup::ChangeSkin(eng::SceneObject& viewer, const Data::SkinConfig& config, int32_t outfit) {
    return SkinDressing::ChangeSkin(viewer, config, outfit);
}

bool SkinPopup::SetMeshRender(eng::SceneObject& viewer, const eng::SceneObject& origin,
                              std::string_view childName, const std::shared_ptr<eng::Image>& texture,
                              bool isUpdateHead) {
    return SkinDressing::SetMeshRender(viewer, origin, childName, texture, isUpdateHead);
}

bool SkinPopup::SetSkinnedMeshRenderer(eng::SceneObject& viewer, const eng::SceneObject& origin,
                                       std::string_view childName,
                                       const std::shared_ptr<eng::Image>& texture) {
    return SkinDressing::SetSkinnedMeshRenderer(viewer, origin, childName, texture);
}

} // namespace Quorrel
