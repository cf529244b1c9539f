/*
 * Builds the home screen and keeps its list of game modes in step with the mode table. Build lays
 * out a tree of named objects, and onCreate finds the ones it needs again by those names, so a
 * name changed in one place must change in the other. onCreate also makes the mode buttons from a
 * template. On each opening, Init refreshes the badge count and the remove-ads button, and does
 * the costlier list work only when the shared flags needRefreshList and needUpdate ask for it.
 */
#include "ui/screens/home_menu.h"

#include <fmt/format.h>

#include "engine/core/scene.h"
#include "engine/ui/scroll_rect.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/money_bar.h"
#include "ui/screens/pictures.h"
#include "ui/screens/promo_tile.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

using Kit::Palette::White;
constexpr float kTopBar = 50;      // canvas units from the top to the top buttons
constexpr float kListTop = 330;    // canvas units from the top to the list
constexpr float kListBottom = 280; // canvas units from the bottom to the list

} // namespace

std::unique_ptr<eng::SceneObject> HomeMenu::Build() {
    auto root = Kit::Root(GlobalInfo::HomeMenu);
    auto* bg = root->add<eng::UIImage>();
    bg->sprite = Pictures::Gradient(eng::Color::rgb(0x2C4A8F), eng::Color::rgb(0x141B38));
    // Soft round shapes in the backdrop.
    Kit::Image(root.get(), "Glow1", Kit::At(-420, 620, 700, 700), eng::sprites::circle(256), {1, 1, 1, 0.04f})
        ->raycastTarget = false;
    Kit::Image(root.get(), "Glow2", Kit::At(460, -300, 820, 820), eng::sprites::circle(256),
               {1, 1, 1, 0.035f})
        ->raycastTarget = false;

    Kit::IconButton(root.get(), "removeAdsButton",
                    {.anchor = {0, 1}, .position = {36, -kTopBar}, .size = {150, 150}}, GameIcon::Ad,
                    Kit::Palette::Red);
    Kit::IconButton(root.get(), "buttonSetting",
                    {.anchor = {1, 1}, .position = {-36, -kTopBar}, .size = {150, 150}}, GameIcon::Gear,
                    Kit::Palette::Blue);
    // The coin bar sits left of centre and the badge bar right of it, both 15 units lower than the
    // 150-unit corner buttons.
    MoneyBar::Build(root.get(), "moneyBar", {0.5f, 1}, {-150, -kTopBar - 15}, "moneyText");
    eng::SceneObject* badges = Kit::Group(
        root.get(), "badgeBar", {.anchor = {0.5f, 1}, .position = {185, -kTopBar - 15}, .size = {290, 120}});
    Kit::Panel(badges, "Pill", Kit::At(20, 0, 250, 96), {0.02f, 0.04f, 0.12f, 0.55f}, 48);
    Kit::Icon(badges, "Badge", {.anchor = {0, 0.5f}, .position = {0, 4}, .size = {120, 120}},
              GameIcon::Badge);
    Kit::Label(badges, "badgeText", Kit::At(60, 2, 150, 96), "0", 72, White, 4, Kit::Palette::Night);
    Kit::Label(root.get(), "title", {.anchor = {0.5f, 1}, .position = {0, -215}, .size = {900, 100}},
               "CHOOSE A GAME", 70, White, 5, Kit::Palette::Night);

    // The list scrolls inside a masked viewport; the buttons are made from the template.
    eng::SceneObject* view = Kit::Fill(root.get(), "listView");
    view->get<eng::RectTransform>()->stretch({30, kListBottom}, {30, kListTop});
    // Alpha 0 draws nothing, but unlike the backdrop's glows this image keeps its raycastTarget,
    // so the gaps between the buttons can still take a press.
    view->add<eng::UIImage>()->color = {0, 0, 0, 0};
    view->add<eng::RectMask>();
    eng::SceneObject* list = view->createChild("listGameContent");
    auto* rt = list->add<eng::RectTransform>();
    // Anchored across the top edge with its pivot at the top: a width delta of 0 means as wide as
    // the view, and added height extends downwards.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 100};
    eng::ListLayout* layout = list->add<eng::ListLayout>();
    layout->spacing = 30;
    layout->padding = {14, 40, 14, 24};
    view->add<eng::ScrollRect>()->content = rt;

    eng::SceneObject* skin = Kit::ButtonObj(root.get(), "buttonSkin",
                                            {.anchor = {0.5f, 0}, .position = {0, 70}, .size = {600, 170}},
                                            "", Kit::Palette::Purple);
    Kit::Image(Kit::FaceOf(skin), "Shirt", {.anchor = {0, 0.5f}, .position = {70, 0}, .size = {110, 110}},
               Pictures::Shirt())
        ->raycastTarget = false;
    Kit::Label(Kit::FaceOf(skin), "Label", Kit::At(50, 0, 380, 140), "SKINS", 72, White, 5,
               Kit::Darker(Kit::Palette::Purple, 0.5f));
    UIGameButton::BuildTemplate(root.get());
    PromoTile::Build(root.get());
    // The component goes on last, after the named parts that onCreate looks up are in place.
    root->add<HomeMenu>();
    return root;
}

void HomeMenu::onCreate() {
    eng::SceneObject* r = object();
    templateGameButton = Kit::Part(r, "templateGameButton");
    listGameContent = Kit::Part(r, "listGameContent");
    moneyText = Kit::PartAs<eng::Text>(r, "moneyText");
    badgeText = Kit::PartAs<eng::Text>(r, "badgeText");
    removeAdsButton = Kit::Part(r, "removeAdsButton");
    buttonSkin = Kit::Part(r, "buttonSkin");
    buttonSetting = Kit::Part(r, "buttonSetting");
    // Clears whatever the list was built with. Counting down keeps the indexes still to visit
    // valid even when a destroyed child leaves the list at once.
    if (eng::SceneObject* list = listGameContent.get())
        for (size_t i = list->childCount(); i-- > 0;)
            eng::destroy(list->child(i));
    // Needs templateGameButton and listGameContent, so it must follow the lookups above; without
    // either of them it makes no buttons.
    InitListGame();
    Kit::OnClick(r, "buttonSkin", [] { CanvasManager::Push(GlobalInfo::SkinPopup); });
    Kit::OnClick(r, "removeAdsButton", [] { CanvasManager::Push(GlobalInfo::RemoveAdsPopup); });
    Kit::OnClick(r, "buttonSetting", [] { CanvasManager::Push(GlobalInfo::SettingPopup); });
}

// Builds the buttons on the first run and re-uses them later. Dead references are dropped first,
// so if no button is left alive the list is built afresh from the template.
void HomeMenu::InitListGame() {
    const auto& rows = GlobalInfo::GamePlayConfigs.Items;
    std::erase_if(_items, [](const eng::Ref<UIGameButton>& b) { return !b; });
    if (!_items.empty()) {
        // The table only changes order; each button takes the row now at its place.
        for (size_t i = 0; i < _items.size() && i < rows.size(); ++i) {
            // Button i takes row i, up to the shorter of the two lists. The object is renamed too,
            // since its name follows the mode it now shows.
            _items[i]->Init(rows[i]);
            _items[i]->object()->setName(ToString(rows[i].modeName));
        }
    } else if (templateGameButton && listGameContent) {
        for (const GamePlayConfig& row : rows) {
            eng::SceneObject* o = object()->scene()->instantiate(*templateGameButton, listGameContent.get());
            o->setName(ToString(row.modeName));
            // The copy is switched on explicitly, so it shows even when the template itself is
            // inactive.
            o->setActive(true);
            UIGameButton* b = o->get<UIGameButton>();
            b->Init(row);
            _items.push_back(b);
        }
    }
    showMoney();
}

void HomeMenu::Init(const InitParams&) {
    isShow = true;
    showMoney();
    // The order matters when both flags are set: the buttons first receive their new rows, then
    // UpdateUI works out locks and state for those rows. Each flag is cleared as it is served, so
    // the next opening skips the work.
    if (needRefreshList) {
        needRefreshList = false;
        InitListGame();
    }
    if (needUpdate) {
        needUpdate = false;
        UpdateUI();
    }
    UpdateAdsButton();
}

void HomeMenu::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

void HomeMenu::UpdateUI() {
    for (auto& b : _items)
        if (UIGameButton* button = b.get()) {
            // The unlock check runs before the state update on each button; references to
            // destroyed buttons are passed over.
            button->CheckUnlock();
            button->UpdateState();
        }
}

void HomeMenu::UpdateAdsButton() {
    // Asked again on each opening, so the button is gone the next time the menu opens after ads
    // are removed.
    Kit::SetActive(removeAdsButton, !GameAds::AdsRemoved());
}

// Writes just the badge total, which is the win count of the user data, or 0 while there is no
// GameManager.
void HomeMenu::showMoney() {
    GameManager* gm = GameManager::I();
    // The coin bar follows the record itself (and counts a reward up as its coins land).
    Kit::SetText(badgeText, fmt::format("{}", gm ? gm->userData.countWin() : 0));
}

} // namespace Quorrel
