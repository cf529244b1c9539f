// The two mode popups: a mode unlocked, and a mode still locked.
#include <algorithm>

#include <fmt/format.h>

#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/mode_locked_popup.h"
#include "ui/screens/mode_popups_common.h"
#include "ui/screens/screen_kit.h"
#include "ui/screens/unlock_mode_popup.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace ModePopup {

namespace {
Kit::Place at(float x, float y, float w, float h) { return {.anchor = {0.5f, 0.5f}, .position = {x, y}, .size = {w, h}}; }
} // namespace

std::unique_ptr<eng::SceneObject> Build(const std::string& identifier) {
    auto root = Kit::Root(identifier);
    Kit::Fill(root.get(), "Shade")->add<eng::UIImage>()->color = Kit::kShade;
    eng::SceneObject* panel = Kit::Panel(root.get(), "Panel", at(0, 0, 900, 1000));
    Kit::Panel(panel, "gameImage", at(0, 250, 400, 300), {1, 1, 1, 1});
    Kit::Label(panel, "content", at(0, 0, 850, 200), "", 48);
    eng::SceneObject* bar = Kit::Panel(panel, "badgeBar", at(0, -160, 600, 50), Kit::kShade);
    Kit::Panel(bar, "badgeProgress", {.anchor = {0, 0.5f}, .position = {0, 0}, .size = {600, 50}}, {1, 0.8f, 0.2f, 1})
        ->add<MyProgress>();
    Kit::Label(panel, "textProgress", at(0, -160, 600, 50), "", 36);
    Kit::ButtonObj(panel, "buttonPlay", at(0, -340, 500, 150), "PLAY");
    Kit::ButtonObj(panel, "closeButton", at(380, 440, 110, 110), "X", Kit::kButtonAlt);
    return root;
}

void ShowBadges(MyProgress* bar, eng::Text* progress, int32_t badges, int32_t required) {
    const float fill = required > 0 ? static_cast<float>(badges) / static_cast<float>(required) : 1.0f;
    if (bar) bar->setFillAmount(fill);
    if (progress) progress->text = fmt::format("{}/{}", badges, required);
}

int32_t Badges() {
    GameManager* gm = GameManager::I();
    return gm ? gm->userData.countWin() : 0;
}

} // namespace ModePopup

// --- unlock popup

std::unique_ptr<eng::SceneObject> UnlockModePopup::Build() {
    auto root = ModePopup::Build(GlobalInfo::UnlockModePopup);
    root->add<UnlockModePopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void UnlockModePopup::onCreate() {
    instance_ = this;
    eng::SceneObject* r = object();
    badgeProgress = Kit::PartAs<MyProgress>(r, "badgeProgress");
    textProgress = Kit::PartAs<eng::Text>(r, "textProgress");
    content = Kit::PartAs<eng::Text>(r, "content");
    closeButton = Kit::Part(r, "closeButton");
    buttonPlay = Kit::Part(r, "buttonPlay");
    gameImage = Kit::Part(r, "gameImage");
    Kit::OnClick(r, "closeButton", [this] { Pop(); });
    Kit::OnClick(r, "buttonPlay", [this] { OnClickButtonPlayNow(); });
}

void UnlockModePopup::Init(const InitParams& p) {
    gamePlayConfig = Param<GamePlayConfig>(p, 0, GlobalInfo::GamePlayConfigs.Items.empty() ? GamePlayConfig{}
                                                                                          : GlobalInfo::GamePlayConfigs.Items[0],
                                           "UnlockModePopup");
    isShow = true;
    Kit::SetText(content, fmt::format("Congratulation, <color=yellow>{0}</color>\nhas been unlocked!", gamePlayConfig.gameName));
    ModePopup::ShowBadges(badgeProgress.get(), textProgress.get(), ModePopup::Badges(), gamePlayConfig.requireBadge);
}

void UnlockModePopup::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

void UnlockModePopup::OnClickButtonPlayNow() {
    const GamePlayConfig row = gamePlayConfig;
    Pop();
    if (GameManager* gm = GameManager::I()) gm->SelectGame(row);
}

// --- locked popup

std::unique_ptr<eng::SceneObject> ModeLockedPopup::Build() {
    auto root = ModePopup::Build(GlobalInfo::ModeLockedPopup);
    root->add<ModeLockedPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void ModeLockedPopup::onCreate() {
    instance_ = this;
    eng::SceneObject* r = object();
    badgeProgress = Kit::PartAs<MyProgress>(r, "badgeProgress");
    textProgress = Kit::PartAs<eng::Text>(r, "textProgress");
    content = Kit::PartAs<eng::Text>(r, "content");
    closeButton = Kit::Part(r, "closeButton");
    buttonPlay = Kit::Part(r, "buttonPlay");
    gameImage = Kit::Part(r, "gameImage");
    Kit::OnClick(r, "closeButton", [this] { Pop(); });
    Kit::OnClick(r, "buttonPlay", [this] { OnClickButtonPlayNow(); });
}

void ModeLockedPopup::Init(const InitParams& p) {
    const auto& rows = GlobalInfo::GamePlayConfigs.Items;
    const GamePlayConfig first = rows.empty() ? GamePlayConfig{} : rows[0];
    selectedLevelData = Param<GamePlayConfig>(p, 0, first, "ModeLockedPopup");
    // An empty fallback means the first row.
    lastLevelData = p.size() > 1 && p[1].has_value() ? Param<GamePlayConfig>(p, 1, first, "ModeLockedPopup") : first;
    const int32_t badges = ModePopup::Badges();
    ModePopup::ShowBadges(badgeProgress.get(), textProgress.get(), badges, selectedLevelData.requireBadge);
    isShow = true;
    Kit::SetText(content, fmt::format("Collect <color=yellow>{0}</color> more <color=yellow>Badge</color>\nto unlock this "
                                      "<color=yellow>game!</color>",
                                      selectedLevelData.requireBadge - badges));
}

void ModeLockedPopup::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

void ModeLockedPopup::OnClickButtonPlayNow() {
    const GamePlayConfig row = lastLevelData;
    Pop();
    if (GameManager* gm = GameManager::I()) gm->SelectGame(row);
}

} // namespace Quorrel
