#include "ui/screens/game_play_menu.h"

#include <cmath>

#include <fmt/format.h>

#include "data/remote/game_remote_config.h"
#include "shell/game/game_manager.h"
#include "shell/game/game_tracking.h"
#include "shell/game/global_info.h"
#include "ui/screens/screen_kit.h"
#include "ui/stack/canvas_manager.h"

namespace Quorrel {

using namespace Orvane::UI;

std::unique_ptr<eng::SceneObject> GamePlayMenu::Build() {
    auto root = Kit::Root(GlobalInfo::GamePlayMenu);
    // The tap area covers the play field; the other buttons sit on top of it.
    Kit::ButtonObj(root.get(), "buttonTapToPlay", {.anchor = {0.5f, 0.3f}, .position = {0, 0}, .size = {1080, 900}},
                   "TAP TO PLAY", {1, 1, 1, 0.05f});
    eng::SceneObject* clock = Kit::Panel(root.get(), "clockParent", {.anchor = {0.5f, 0.95f}, .position = {0, 0}, .size = {320, 120}});
    Kit::Label(clock, "clockTime", {.anchor = {0.5f, 0.5f}, .position = {0, 0}, .size = {320, 120}}, "0:00", 72);
    Kit::ButtonObj(root.get(), "buttonPause", {.anchor = {0.08f, 0.95f}, .position = {0, 0}, .size = {130, 130}}, "II",
                   Kit::kButtonAlt);
    Kit::ButtonObj(root.get(), "buttonSkin", {.anchor = {0.92f, 0.85f}, .position = {0, 0}, .size = {160, 160}}, "SKIN");
    Kit::Label(root.get(), "tutorial", {.anchor = {0.5f, 0.6f}, .position = {0, 0}, .size = {900, 200}},
               "Touch the screen to go on", 60);
    root->add<GamePlayMenu>();
    return root;
}

void GamePlayMenu::onCreate() {
    instance_ = this;
    eng::SceneObject* r = object();
    clockTime = Kit::PartAs<eng::Text>(r, "clockTime");
    clockParent = Kit::Part(r, "clockParent");
    tutorial = Kit::Part(r, "tutorial");
    buttonTapToPlay = Kit::Part(r, "buttonTapToPlay");
    buttonSkin = Kit::Part(r, "buttonSkin");
    buttonPause = Kit::Part(r, "buttonPause");
    Kit::OnClick(r, "buttonTapToPlay", [this] { OnClickTapToPlay(); });
    Kit::OnClick(r, "buttonSkin", [] { CanvasManager::Push(GlobalInfo::SkinPopup); });
    Kit::OnClick(r, "buttonPause", [this] { OnClickButtonPause(); });
}

void GamePlayMenu::Init(const InitParams&) {
    GameManager* gm = GameManager::I();
    if (gm) gm->ShowInGameCanvas();
    isShow = true;
    HideTutorial();
    ShowTapToPlay();
    HideButtonSkin();
    if (gm && gm->curLevelData()) Kit::SetActive(clockParent, gm->curLevelData()->modeName != ModeName::TugOfWar);
}

void GamePlayMenu::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

void GamePlayMenu::OnClickTapToPlay() {
    HideTapToPlay();
    HideButtonSkin();
    GameManager::onClickButtonTapToPlay.invoke();
    if (GameManager* gm = GameManager::I()) {
        gm->FindInGameCanvas();
        GameTracking::TrackPlay(GameManager::currentMode, gm->CurrentModeWins());
    }
}

void GamePlayMenu::OnClickButtonPause() {
    if (GameManager* gm = GameManager::I()) gm->OnClickButtonPause();
}

void GamePlayMenu::ShowTapToPlay() { Kit::SetActive(buttonTapToPlay, true); }
void GamePlayMenu::HideTapToPlay() { Kit::SetActive(buttonTapToPlay, false); }
void GamePlayMenu::ShowButtonSkin() { Kit::SetActive(buttonSkin, GameRemoteConfig::NoMenu); }
void GamePlayMenu::HideButtonSkin() { Kit::SetActive(buttonSkin, false); }
void GamePlayMenu::ShowTutorial() { Kit::SetActive(tutorial, true); }
void GamePlayMenu::HideTutorial() { Kit::SetActive(tutorial, false); }

void GamePlayMenu::Hide() {
    HideTutorial();
    object()->setActive(false);
}

std::string GamePlayMenu::FormatClock(float seconds) {
    const long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

void GamePlayMenu::SetClock(float seconds) { Kit::SetText(clockTime, FormatClock(seconds)); }

} // namespace Quorrel
