/*
 * Builds and runs the menu shown during play: clock, pause, skins, hint and a large tap-to-play
 * area. Init puts it in its waiting state, with the tap area up and the hint and skins button
 * hidden. The tap then hides that area and announces the start, and from there other code drives
 * the menu through the small show, hide and clock methods. Build and onCreate share part names, so
 * the two have to change together.
 */
#include "ui/screens/game_play_menu.h"

#include <cmath>

#include <fmt/format.h>

#include "data/remote/game_remote_config.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_manager.h"
#include "shell/game/game_tracking.h"
#include "shell/game/global_info.h"
#include "ui/screens/pictures.h"
#include "ui/screens/screen_kit.h"
#include "ui/screens/ui_effects.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

using Kit::Palette::White;
constexpr float kTop = 50; // canvas units from the top edge to the top row

} // namespace

std::unique_ptr<eng::SceneObject> GamePlayMenu::Build() {
    auto root = Kit::Root(GlobalInfo::GamePlayMenu);
    // The tap area covers the play field; the other buttons sit on top of it. What shows is
    // a pulsing green pill with a pointing hand.
    eng::SceneObject* tap = Kit::Group(root.get(), "buttonTapToPlay",
                                       {.anchor = {0.5f, 0}, .position = {0, 160}, .size = {1080, 1100}});
    // Invisible, but it gives the button a surface to press across the whole area and not just on
    // the pill.
    tap->add<eng::UIImage>()->color = {0, 0, 0, 0};
    tap->add<eng::Button>();
    tap->add<UIButtonScaleOnTouch>()->ScaleRatio = {1.05f, 1.05f, 1};
    eng::SceneObject* pill = Kit::Group(tap, "TapPill", Kit::At(0, -120, 680, 180));
    pill->add<Pulse>();
    Kit::Panel(pill, "PillLip", Kit::At(0, -7, 680, 166), Kit::Darker(Kit::Palette::Green), 80);
    Kit::Panel(pill, "PillFace", Kit::At(0, 7, 680, 166), Kit::Palette::Green, 80);
    Kit::Icon(pill, "Play", {.anchor = {0, 0.5f}, .position = {50, 7}, .size = {100, 100}}, GameIcon::Play);
    Kit::Label(pill, "Label", Kit::At(50, 9, 480, 140), "TAP TO PLAY", 68, White, 5,
               Kit::Darker(Kit::Palette::Green, 0.5f));
    // Takes no presses itself, so a tap on the hand still counts for the area behind it.
    Kit::Image(tap, "Hand", Kit::At(210, -260, 170, 170), Pictures::PointingHand())->raycastTarget = false;
    tap->findChild("Hand")->add<Pulse>()->amount = 0.12f;

    // The clock: large numbers on a dark pill, with a red stopwatch.
    eng::SceneObject* clock = Kit::Group(root.get(), "clockParent",
                                         {.anchor = {0.5f, 1}, .position = {0, -kTop}, .size = {420, 150}});
    Kit::Panel(clock, "Pill", Kit::At(20, 0, 380, 130), {0.02f, 0.04f, 0.12f, 0.62f}, 65);
    Kit::Image(clock, "Stopwatch", {.anchor = {0, 0.5f}, .position = {0, 4}, .size = {140, 140}},
               Pictures::Clock())
        ->raycastTarget = false;
    // Wrapping is off so that a longer time stays on one line.
    Kit::Label(clock, "clockTime", Kit::At(60, 2, 270, 130), "0:00", 100, White, 5, Kit::Palette::Night)
        ->get<eng::Text>()
        ->wrap = false;

    Kit::IconButton(root.get(), "buttonPause",
                    {.anchor = {0, 1}, .position = {36, -kTop}, .size = {150, 150}}, GameIcon::Pause,
                    Kit::Palette::Blue);
    eng::SceneObject* skin = Kit::ButtonObj(
        root.get(), "buttonSkin", {.anchor = {1, 1}, .position = {-36, -kTop - 190}, .size = {170, 190}}, "",
        Kit::Palette::Purple);
    Kit::Image(Kit::FaceOf(skin), "Shirt", Kit::At(0, 20, 96, 96), Pictures::Shirt())->raycastTarget = false;
    Kit::Label(Kit::FaceOf(skin), "Label", Kit::At(0, -50, 160, 50), "SKINS", 38, White, 3,
               Kit::Darker(Kit::Palette::Purple, 0.5f));

    // The hint: a speech bubble over the field.
    eng::SceneObject* hint = Kit::Group(root.get(), "tutorial", Kit::At(0, 260, 900, 220));
    Kit::Panel(hint, "Bubble", Kit::At(0, 0, 900, 200), {0.02f, 0.04f, 0.12f, 0.7f}, 60);
    Kit::Image(hint, "Hand", {.anchor = {0, 0.5f}, .position = {30, 0}, .size = {150, 150}},
               Pictures::PointingHand())
        ->raycastTarget = false;
    Kit::Label(hint, "Text", Kit::At(80, 0, 660, 180), "Touch the screen to go on", 60, White, 4,
               Kit::Palette::Night);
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

// Also resets what an earlier run left showing, so each opening waits for a tap again.
void GamePlayMenu::Init(const InitParams&) {
    GameManager* gm = GameManager::I();
    if (gm) gm->ShowInGameCanvas();
    isShow = true;
    HideTutorial();
    ShowTapToPlay();
    HideButtonSkin();
    // Tug of war is played without the clock. With no level data the clock keeps its current
    // state.
    if (gm && gm->curLevelData())
        Kit::SetActive(clockParent, gm->curLevelData()->modeName != ModeName::TugOfWar);
}

void GamePlayMenu::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

// The tap area goes first, so it is already hidden when the listeners of the start event run. The
// event fires even without a GameManager; only the canvas lookup and the tracking need one.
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

void GamePlayMenu::ShowTapToPlay() {
    Kit::SetActive(buttonTapToPlay, true);
}
// The fail popup calls this as well after a revive, where no start event should follow.
void GamePlayMenu::HideTapToPlay() {
    Kit::SetActive(buttonTapToPlay, false);
}
// A request to show, not a promise: with NoMenu off, this call hides the button.
void GamePlayMenu::ShowButtonSkin() {
    Kit::SetActive(buttonSkin, GameRemoteConfig::NoMenu);
}
void GamePlayMenu::HideButtonSkin() {
    Kit::SetActive(buttonSkin, false);
}
void GamePlayMenu::ShowTutorial() {
    Kit::SetActive(tutorial, true);
}
void GamePlayMenu::HideTutorial() {
    Kit::SetActive(tutorial, false);
}

// Hides without closing: isShow stays true, unlike after Pop. The hint is switched off on its own,
// so it does not come back when the object is activated again.
void GamePlayMenu::Hide() {
    HideTutorial();
    object()->setActive(false);
}

// Drops the fraction and does not roll minutes into hours: 75.9 gives "1:15" and 3600 gives
// "60:00". Negative, infinite and NaN input gives "0:00", which also keeps infinity and NaN out of
// the integer cast.
std::string GamePlayMenu::FormatClock(float seconds) {
    const long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

void GamePlayMenu::SetClock(float seconds) {
    Kit::SetText(clockTime, FormatClock(seconds));
}

} // namespace Quorrel
