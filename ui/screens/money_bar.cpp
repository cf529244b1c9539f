#include "ui/screens/money_bar.h"

#include <fmt/format.h>

#include "shell/game/game_manager.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {
constexpr eng::Vec2 kSize{400, 120};
} // namespace

eng::SceneObject* MoneyBar::Build(eng::SceneObject* parent, const std::string& name, eng::Vec2 anchor,
                                  eng::Vec2 position, const std::string& textName) {
    eng::SceneObject* bar = Kit::Group(parent, name, {.anchor = anchor, .position = position, .size = kSize});
    Kit::Panel(bar, "Pill", Kit::At(20, 0, kSize.x - 40, 96), {0.02f, 0.04f, 0.12f, 0.55f}, 48);
    Kit::Icon(bar, "Coin", {.anchor = {0, 0.5f}, .position = {0, 0}, .size = {120, 120}}, GameIcon::Coin);
    eng::SceneObject* text = Kit::Label(bar, textName, Kit::At(50, 2, kSize.x - 150, 96), "0", 72,
                                        Kit::Palette::White, 4, Kit::Palette::Night);
    text->get<eng::Text>()->wrap = false;
    bar->add<MoneyBar>();
    return bar;
}

void MoneyBar::onCreate() {
    textMoney = object()->getInChildren<eng::Text>(true);
}

void MoneyBar::Refresh() {
    GameManager* gm = GameManager::I();
    Kit::SetText(textMoney, fmt::format("{}", gm ? gm->userData.money() : 0));
}

void MoneyBar::onEnable() {
    eng::Ref<MoneyBar> self(this);
    listener_ = UserData::onMoneyChanged.add([self] {
        if (MoneyBar* m = self.get()) m->Refresh();
    });
    Refresh();
}

void MoneyBar::onDisable() {
    UserData::onMoneyChanged.remove(listener_);
}

} // namespace Quorrel
