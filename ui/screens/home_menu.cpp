#include "ui/screens/home_menu.h"

#include <fmt/format.h>

#include "engine/core/scene.h"
#include "engine/ui/scroll_rect.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/screen_kit.h"
#include "ui/stack/canvas_manager.h"

namespace Quorrel {

using namespace Orvane::UI;

std::unique_ptr<eng::SceneObject> HomeMenu::Build() {
    auto root = Kit::Root(GlobalInfo::HomeMenu);
    root->add<eng::UIImage>()->color = {0.08f, 0.09f, 0.14f, 1};
    eng::SceneObject* top = Kit::Panel(root.get(), "moneyBar", {.anchor = {0.5f, 0.96f}, .position = {0, 0}, .size = {420, 100}});
    Kit::Label(top, "moneyText", {.anchor = {0.5f, 0.5f}, .position = {0, 0}, .size = {420, 100}}, "0", 56);
    Kit::ButtonObj(root.get(), "buttonSetting", {.anchor = {0.9f, 0.96f}, .position = {0, 0}, .size = {120, 120}}, "SET", Kit::kButtonAlt);
    Kit::ButtonObj(root.get(), "removeAdsButton", {.anchor = {0.1f, 0.96f}, .position = {0, 0}, .size = {120, 120}}, "NO AD", Kit::kButtonAlt);
    Kit::ButtonObj(root.get(), "buttonSkin", {.anchor = {0.5f, 0.06f}, .position = {0, 0}, .size = {360, 140}}, "SKINS");
    eng::SceneObject* list = Kit::Group(root.get(), "listGameContent", {.anchor = {0.5f, 0.88f}, .position = {0, 0}, .size = {900, 1500}});
    list->get<eng::RectTransform>()->pivot = {0.5f, 1};
    eng::ListLayout* layout = list->add<eng::ListLayout>();
    layout->spacing = 16;
    layout->fitContent = false;
    UIGameButton::BuildTemplate(root.get());
    root->add<HomeMenu>();
    return root;
}

void HomeMenu::onCreate() {
    eng::SceneObject* r = object();
    templateGameButton = Kit::Part(r, "templateGameButton");
    listGameContent = Kit::Part(r, "listGameContent");
    moneyText = Kit::PartAs<eng::Text>(r, "moneyText");
    removeAdsButton = Kit::Part(r, "removeAdsButton");
    buttonSkin = Kit::Part(r, "buttonSkin");
    buttonSetting = Kit::Part(r, "buttonSetting");
    if (eng::SceneObject* list = listGameContent.get())
        for (size_t i = list->childCount(); i-- > 0;) eng::destroy(list->child(i));
    InitListGame();
    Kit::OnClick(r, "buttonSkin", [] { CanvasManager::Push(GlobalInfo::SkinPopup); });
    Kit::OnClick(r, "removeAdsButton", [] { CanvasManager::Push(GlobalInfo::RemoveAdsPopup); });
    Kit::OnClick(r, "buttonSetting", [] { CanvasManager::Push(GlobalInfo::SettingPopup); });
}

void HomeMenu::InitListGame() {
    const auto& rows = GlobalInfo::GamePlayConfigs.Items;
    std::erase_if(_items, [](const eng::Ref<UIGameButton>& b) { return !b; });
    if (!_items.empty()) {
        // The table only changes order; each button takes the row now at its place.
        for (size_t i = 0; i < _items.size() && i < rows.size(); ++i) {
            _items[i]->Init(rows[i]);
            _items[i]->object()->setName(ToString(rows[i].modeName));
        }
    } else if (templateGameButton && listGameContent) {
        for (const GamePlayConfig& row : rows) {
            eng::SceneObject* o = object()->scene()->instantiate(*templateGameButton, listGameContent.get());
            o->setName(ToString(row.modeName));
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
            button->CheckUnlock();
            button->UpdateState();
        }
}

void HomeMenu::UpdateAdsButton() { Kit::SetActive(removeAdsButton, !GameAds::AdsRemoved()); }

void HomeMenu::showMoney() {
    GameManager* gm = GameManager::I();
    Kit::SetText(moneyText, fmt::format("{}", gm ? gm->userData.money() : 0));
}

} // namespace Quorrel
