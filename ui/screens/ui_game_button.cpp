#include "ui/screens/ui_game_button.h"

#include <algorithm>

#include <fmt/format.h>

#include "shell/game/game_manager.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

eng::SceneObject* UIGameButton::BuildTemplate(eng::SceneObject* parent) {
    eng::SceneObject* b = Kit::ButtonObj(parent, "templateGameButton", {.anchor = {0.5f, 0.5f}, .position = {0, 0}, .size = {900, 150}}, "");
    b->get<eng::UIImage>()->color = {1, 1, 1, 1};
    b->createChild("buttonBackground")->add<eng::RectTransform>()->stretch();
    Kit::Panel(b, "nameTag", {.anchor = {0.2f, 0.5f}, .position = {0, 0}, .size = {300, 120}});
    Kit::Panel(b, "inside", {.anchor = {0.2f, 0.5f}, .position = {0, 0}, .size = {280, 100}});
    Kit::Panel(b, "gameImage", {.anchor = {0.05f, 0.5f}, .position = {0, 0}, .size = {110, 110}}, {1, 1, 1, 1});
    Kit::Label(b, "textGameName", {.anchor = {0.25f, 0.5f}, .position = {0, 0}, .size = {360, 100}}, "", 46);
    eng::SceneObject* unlocked = Kit::Group(b, "unlockedGroup", {.anchor = {0.75f, 0.5f}, .position = {0, 0}, .size = {400, 140}});
    Kit::Label(unlocked, "textWin", {.anchor = {0.5f, 0.5f}, .position = {0, 0}, .size = {400, 100}}, "", 44);
    eng::SceneObject* lock = Kit::Group(b, "lockGroup", {.anchor = {0.75f, 0.5f}, .position = {0, 0}, .size = {400, 140}});
    Kit::Label(lock, "textBadgeRequire", {.anchor = {0.5f, 0.75f}, .position = {0, 0}, .size = {400, 60}}, "", 30);
    eng::SceneObject* bar = Kit::Panel(lock, "badgeBar", {.anchor = {0.5f, 0.35f}, .position = {0, 0}, .size = {360, 36}}, Kit::kShade);
    Kit::Panel(bar, "badgeProgress", {.anchor = {0, 0.5f}, .position = {0, 0}, .size = {360, 36}}, {1, 0.8f, 0.2f, 1})
        ->add<MyProgress>();
    Kit::Label(lock, "textProgress", {.anchor = {0.5f, 0.35f}, .position = {0, 0}, .size = {360, 36}}, "", 28);
    b->add<UIGameButton>();
    b->setActive(false);
    return b;
}

void UIGameButton::onCreate() { Bind(); }

// Also from Init: a button made inside a screen that is still waking is initialised
// before its own onCreate.
void UIGameButton::Bind() {
    if (bound_) return;
    bound_ = true;
    eng::SceneObject* r = object();
    textGameName = Kit::PartAs<eng::Text>(r, "textGameName");
    textWin = Kit::PartAs<eng::Text>(r, "textWin");
    textBadgeRequire = Kit::PartAs<eng::Text>(r, "textBadgeRequire");
    textProgress = Kit::PartAs<eng::Text>(r, "textProgress");
    gameImage = Kit::PartAs<eng::UIImage>(r, "gameImage");
    buttonBackground = r->get<eng::UIImage>();
    nameTag = Kit::PartAs<eng::UIImage>(r, "nameTag");
    inside = Kit::PartAs<eng::UIImage>(r, "inside");
    badgeProgress = Kit::PartAs<MyProgress>(r, "badgeProgress");
    unlockedGroup = Kit::Part(r, "unlockedGroup");
    lockGroup = Kit::Part(r, "lockGroup");
    if (auto* b = r->get<eng::Button>()) b->onClick.add([this] { OnClickButtonLoadGame(); });
}

GamePlayUnlock* UIGameButton::record() const {
    GameManager* gm = GameManager::I();
    return gm ? gm->userData.GetMode(levelData.modeName) : nullptr;
}

void UIGameButton::Init(const GamePlayConfig& row) {
    Bind();
    levelData = row;
    if (GamePlayUnlock* u = record()) unlockInfo = *u;
    if (eng::UIImage* i = nameTag.get()) i->color = row.nameTagColor;
    if (eng::UIImage* i = inside.get()) i->color = row.nameTagColor;
    if (eng::UIImage* i = buttonBackground.get()) i->color = row.outLineColor;
    for (auto* t : {textGameName.get(), textWin.get(), textBadgeRequire.get()})
        if (t) t->color = row.nameColor;
    Kit::SetText(textGameName, row.gameName);
    object()->setActive(true);
    UpdateState();
}

void UIGameButton::UpdateState() {
    GameManager* gm = GameManager::I();
    if (GamePlayUnlock* u = record()) unlockInfo = *u;
    if (levelData.isReady && unlockInfo.isUnlocked) {
        Kit::SetActive(lockGroup, false);
        Kit::SetActive(unlockedGroup, true);
    } else {
        SetLock();
    }
    const int32_t badges = gm ? gm->userData.countWin() : 0;
    Kit::SetText(textWin, fmt::format("Win: {0}", unlockInfo.countWin));
    Kit::SetText(textProgress, fmt::format("{0}/{1}", badges, levelData.requireBadge));
    const float fill = levelData.requireBadge > 0 ? static_cast<float>(badges) / static_cast<float>(levelData.requireBadge) : 1.0f;
    if (MyProgress* p = badgeProgress.get()) p->setFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

void UIGameButton::SetLock() {
    Kit::SetActive(lockGroup, true);
    Kit::SetActive(unlockedGroup, false);
    Kit::SetText(textBadgeRequire, fmt::format("Collect {0} Badges to  unlock", levelData.requireBadge));
}

void UIGameButton::CheckUnlock() {
    GameManager* gm = GameManager::I();
    GamePlayUnlock* u = record();
    if (!gm || !u || u->isUnlocked || !levelData.isReady || gm->userData.countWin() < levelData.requireBadge) return;
    gm->userData.UnlockMode(levelData.modeName);
    gm->NewModeUnlocked(levelData);
}

void UIGameButton::OnClickButtonLoadGame() {
    GameManager* gm = GameManager::I();
    if (!gm) return;
    GamePlayUnlock* u = record();
    if (u && u->isUnlocked) {
        gm->SelectGame(levelData);
        return;
    }
    std::optional<GamePlayConfig> fallback;
    if (gm->curLevelData()) fallback = *gm->curLevelData();
    gm->ShowModeLockedPopup(levelData, fallback);
}

} // namespace Quorrel
