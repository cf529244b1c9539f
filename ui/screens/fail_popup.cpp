/*
 * Builds and runs the popup shown after a loss, which takes one of two paths chosen in Init. With
 * a revive on offer, a tween drains the ring and the number while the player picks the ad or "No,
 * thanks"; without one, a routine fades to the lose screen with its tap button. Both ways of
 * giving up restart the game and then report the loss, while a revive goes back to the running
 * game. Build and onCreate are tied together by part names. Routines and tweens from an earlier
 * opening must be stopped before a new one begins, since they write to the same objects.
 */
#include "ui/screens/fail_popup.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_manager.h"
#include "shell/game/game_tracking.h"
#include "shell/game/global_info.h"
#include "shell/game/screen_hooks.h"
#include "shell/game/sound_hooks.h"
#include "ui/screens/screen_kit.h"
#include "ui/screens/ui_effects.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

using Kit::At;
using Kit::Palette::White;
constexpr float kRing = 400; // canvas units across the countdown ring
// kReviveY repeats the height Build gives reviveButton, so "No, thanks" lands exactly where that
// button was. Change both together.
constexpr float kNoThanksY = -450, kReviveY = -230;

// Once the revive's time is up, "No, thanks" is the one way on: it takes the revive's
// place, turns blue and pulses. Otherwise the quiet secondary button under the revive.
void showNoThanksAsTheWayOn(eng::SceneObject* button, bool wayOn) {
    if (!button) return;
    if (auto* rt = button->get<eng::RectTransform>()) rt->anchoredPosition.y = wayOn ? kReviveY : kNoThanksY;
    eng::SceneObject* face = Kit::FaceOf(button);
    if (auto* img = face->get<eng::UIImage>()) img->color = wayOn ? Kit::Palette::Blue : White;
    // The button's own image is the darker lip and the face is a part on top of it, so both need
    // recolouring.
    if (auto* lip = button->get<eng::UIImage>())
        lip->color = wayOn ? Kit::Darker(Kit::Palette::Blue) : Kit::kTextButtonLip;
    if (auto* label = face->findChild("Label"); label && label->get<eng::Text>()) {
        eng::Text* t = label->get<eng::Text>();
        t->color = wayOn ? White : Kit::Palette::Navy;
        t->outlineWidth = wayOn ? 4 : 0;
        t->outlineColor = Kit::Darker(Kit::Palette::Blue, 0.5f);
    }
    // The pulse works on the face's scale, so the quiet style also sets it back to 1 in case an
    // earlier opening left it at another size.
    if (auto* pulse = face->get<Pulse>()) {
        pulse->setEnabled(wayOn);
        if (!wayOn) face->setLocalScale({1, 1, 1});
    }
}

} // namespace

std::unique_ptr<eng::SceneObject> FailPopup::Build() {
    auto root = Kit::Root(GlobalInfo::FailPopup);
    Kit::Fill(root.get(), "Shade")->add<eng::UIImage>()->color = Kit::kShade;

    // The revive offer: a countdown ring around the seconds left.
    eng::SceneObject* revive = Kit::Fill(root.get(), "reviveGroup");
    eng::SceneObject* panel = Kit::PopupPanel(
        revive, {.size = {920, 1260}, .title = "LEVEL 0", .ribbon = Kit::Palette::Red, .closeButton = false});
    // Renamed so that onCreate can find the ribbon's title as levelText. "LEVEL 0" only holds the
    // place until Init writes the real number.
    Kit::Part(panel, "title")->setName("levelText");
    Kit::Label(panel, "Question", At(0, 470, 800, 100), "CONTINUE?", 76, Kit::Palette::Navy);
    eng::SceneObject* ringBox = Kit::Group(panel, "Ring", At(0, 150, kRing, kRing));
    Kit::Image(ringBox, "RingTrack", At(0, 0, kRing, kRing), eng::sprites::ring(256, 30), Kit::Palette::Track)
        ->raycastTarget = false;
    eng::UIImage* ring = Kit::Image(ringBox, "fillCountDown", At(0, 0, kRing, kRing),
                                    eng::sprites::ring(256, 30), Kit::Palette::Red);
    // A radial fill from the top lets the countdown drain the ring just by lowering fillAmount
    // from 1 to 0. The paler track behind it stays whole.
    ring->type = eng::ImageType::Filled;
    ring->fillMethod = eng::FillMethod::Radial360;
    ring->fillOrigin = eng::FillOrigin::Top;
    ring->raycastTarget = false;
    Kit::Icon(ringBox, "Heart", At(0, 108, 80, 80), GameIcon::Heart, Kit::Palette::Red);
    Kit::Label(ring->object(), "textCountdown", At(0, -30, 300, 220), "5", 180, Kit::Palette::Navy)
        ->get<eng::Text>()
        ->wrap = false;
    eng::SceneObject* reviveButton =
        Kit::ButtonObj(panel, "reviveButton", At(0, -230, 720, 200), "", Kit::Palette::Green);
    eng::SceneObject* face = Kit::FaceOf(reviveButton);
    Kit::Panel(face, "AdMark", {.anchor = {0, 0.5f}, .position = {40, 0}, .size = {130, 100}},
               {0, 0, 0, 0.16f}, 24);
    Kit::Icon(face, "Ad", {.anchor = {0, 0.5f}, .position = {50, 0}, .size = {110, 84}}, GameIcon::Ad);
    Kit::Label(face, "Label", At(70, 0, 460, 150), "REVIVE", 80, White, 5,
               Kit::Darker(Kit::Palette::Green, 0.5f));
    // The pulse is added switched off; showNoThanksAsTheWayOn turns it on when the countdown ends.
    Kit::FaceOf(Kit::TextButton(panel, "noThanksButton", At(0, kNoThanksY, 520, 140), "No, thanks"))
        ->add<Pulse>()
        ->setEnabled(false);

    // The lose screen: a red band across the screen, then tap-to-continue.
    eng::SceneObject* lose = Kit::Group(root.get(), "loseScreen", At(0, 200, 1080, 520));
    lose->add<ScaleOnEnable>();
    Kit::Image(lose, "Band", At(0, 0, 1080, 300), {}, Kit::Palette::Red);
    Kit::Image(lose, "BandEdgeTop", At(0, 156, 1080, 14), {}, White);
    Kit::Image(lose, "BandEdgeBottom", At(0, -156, 1080, 14), {}, White);
    Kit::Label(lose, "Text", At(0, 6, 1000, 240), "YOU LOSE", 170, White, 8,
               Kit::Darker(Kit::Palette::Red, 0.45f));
    // A sibling of loseScreen and not its child, so the "No, thanks" path can show the red band
    // without the tap button.
    eng::SceneObject* loseGroup = Kit::Group(root.get(), "loseGroup", At(0, 0, 1080, 1920));
    eng::SceneObject* tap = Kit::ButtonObj(loseGroup, "tapToContinue", At(0, -480, 820, 180),
                                           "TAP TO CONTINUE", Kit::Palette::Blue);
    Kit::FaceOf(tap)->add<Pulse>()->amount = 0.04f;
    loseGroup->setActive(false);

    // Built last so that it covers the other groups. It lets presses through, because after a fade
    // out it stays active at alpha 0 over the tap button.
    eng::SceneObject* fade = Kit::Fill(root.get(), "fade");
    fade->add<eng::UIImage>()->color = Kit::Palette::Night;
    fade->get<eng::UIImage>()->raycastTarget = false;
    fade->add<eng::CanvasGroup>()->blocksRaycasts = false;
    root->add<FailPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

// Parts are looked up by the names given in Build, so a rename has to be made in both places.
void FailPopup::onCreate() {
    eng::SceneObject* r = object();
    reviveGroup = Kit::Part(r, "reviveGroup");
    loseGroup = Kit::Part(r, "loseGroup");
    loseScreen = Kit::Part(r, "loseScreen");
    fade = Kit::PartAs<eng::CanvasGroup>(r, "fade");
    fillCountDown = Kit::PartAs<eng::UIImage>(r, "fillCountDown");
    levelText = Kit::PartAs<eng::Text>(r, "levelText");
    textCountdown = Kit::PartAs<eng::Text>(r, "textCountdown");
    noThanksButton = Kit::Part(r, "noThanksButton");
    reviveButton = Kit::Part(r, "reviveButton");
    tapToContinue = Kit::Part(r, "tapToContinue");
    Kit::OnClick(r, "reviveButton", [this] { OnClickButtonRevive(); });
    Kit::OnClick(r, "noThanksButton", [this] { startRoutine(RestartByNoThanks()); });
    Kit::OnClick(r, "tapToContinue", [this] { RestartNow(); });
}

// Stops the countdown and any running fade. Values stay where they were, so Init sets the ring and
// FadeIn and FadeOut set the alpha afresh.
void FailPopup::stopTweens() {
    engine().tweens().kill(ring_);
    if (eng::CanvasGroup* f = fade.get()) engine().tweens().killAll(f);
}

// Clears what the last opening left running, then sets up one of the two paths. The count is shown
// only on the revive path, as the level number.
void FailPopup::Init(const InitParams& p) {
    stopAllRoutines();
    isShow = true;
    const int32_t count = Param<int32_t>(p, 0, 0, "FailPopup");
    const bool canRevive = Param<bool>(p, 1, false, "FailPopup");
    stopTweens();
    if (eng::CanvasGroup* f = fade.get()) f->object()->setActive(false);
    if (canRevive) {
        Kit::SetActive(reviveGroup, true);
        Kit::SetActive(reviveButton, true);
        Kit::SetActive(loseGroup, false);
        Kit::SetText(levelText, fmt::format("LEVEL {}", count));
        Kit::SetActive(noThanksButton, true);
        showNoThanksAsTheWayOn(noThanksButton.get(), false);
        if (eng::UIImage* ringImage = fillCountDown.get()) ringImage->fillAmount = 1;
        Kit::SetActive(loseScreen, false);
        Kit::SetText(textCountdown, fmt::format("{}", static_cast<int>(kCountdown)));
        // The tween holds a Ref and not a bare pointer, so each callback can check that the popup
        // still exists.
        eng::Ref<FailPopup> self(this);
        ring_ = engine().tweens().tweenValue(
            1.0f, 0.0f, kCountdown,
            [self](float fill) {
                FailPopup* s = self.get();
                if (!s) return;
                if (eng::UIImage* ringImage = s->fillCountDown.get()) ringImage->fillAmount = fill;
                // Rounding up keeps "5" on show for the whole first second and "0" for the very
                // end: at fill 0.5, 5 * 0.5 = 2.5 shows as 3.
                Kit::SetText(s->textCountdown,
                             fmt::format("{}", static_cast<int>(std::ceil(kCountdown * fill))));
            },
            {.ease = eng::Ease::Linear, .target = this, .onComplete = [self] {
                 // Running out of time does not close the popup. The revive goes away and the
                 // player still has to press "No, thanks".
                 FailPopup* s = self.get();
                 if (!s) return;
                 Kit::SetActive(s->reviveButton, false);
                 showNoThanksAsTheWayOn(s->noThanksButton.get(), true);
             }});
        // Held back for kNoThanksDelay. That delay must stay shorter than kCountdown (2 s against
        // 5 s), or the revive would vanish before there is another button to press.
        Kit::SetActive(noThanksButton, false);
        startRoutine(ShowNoThanksLater());
    } else {
        startRoutine(ShowLoseScreen());
    }
    object()->setActive(true);
}

eng::Routine FailPopup::ShowNoThanksLater() {
    co_await eng::wait::seconds(kNoThanksDelay);
    Kit::SetActive(noThanksButton, true);
}

// The cover darkens for the first 0.5 s and clears for the next 0.5 s, so the band and the tap
// button appear together after about 1 s.
eng::Routine FailPopup::ShowLoseScreen() {
    FadeIn(kFade);
    Kit::SetActive(reviveGroup, false);
    Kit::SetActive(loseScreen, false);
    Kit::SetActive(loseGroup, false); // tap-to-continue comes with the lose screen
    co_await eng::wait::seconds(kFade);
    FadeOut(kFade);
    co_await eng::wait::seconds(kFade);
    Kit::SetActive(loseScreen, true);
    Kit::SetActive(loseGroup, true);
}

// Fades the dark cover in, so the screen goes dark; FadeOut clears it again. Older fades are
// killed first, or two tweens would write the same alpha.
void FailPopup::FadeIn(float duration) {
    eng::CanvasGroup* f = fade.get();
    if (!f) return;
    engine().tweens().killAll(f);
    f->object()->setActive(true);
    f->alpha = 0;
    engine().tweens().to(&f->alpha, 1.0f, {.duration = duration, .target = f});
}

void FailPopup::FadeOut(float duration) {
    eng::CanvasGroup* f = fade.get();
    if (!f) return;
    engine().tweens().killAll(f);
    f->object()->setActive(true);
    f->alpha = 1;
    engine().tweens().to(&f->alpha, 0.0f, {.duration = duration, .target = f});
}

void FailPopup::Pop() {
    BaseUIMenu::Pop();
    isShow = false;
    stopTweens();
}

// The ad may end after the popup is gone, hence the Ref. Without an earned reward nothing changes
// and the popup stays open.
void FailPopup::OnClickButtonRevive() {
    eng::Ref<FailPopup> self(this);
    GameAds::ShowRewardAds(
        [self](bool earned) {
            FailPopup* s = self.get();
            if (!earned || !s) return;
            s->Pop();
            // Uses the play menu already on show, or else pushes one. Its Init brings up
            // tap-to-play, which has to be hidden because the revived run goes straight on.
            BaseUIMenu* hud = CanvasManager::IsSpecificUIShown(GlobalInfo::GamePlayMenu);
            if (!hud) hud = CanvasManager::Push(GlobalInfo::GamePlayMenu);
            auto* menu = dynamic_cast<IGamePlayMenu*>(hud);
            if (menu) menu->HideTapToPlay();
            SoundHooks::Get().ResumeMusic();
            SoundHooks::Get().PlayClockSFX(false);
            SoundHooks::Get().ResumeTimeCountdownSFX();
            GameManager::onClickButtonRevive.invoke();
            // Comes after the revive event, so a hint that a listener switches on is hidden too.
            if (menu) menu->HideTutorial();
        },
        "win", "coin");
}

// Reads the revive group's state at the moment of the call; a missing group counts as hidden.
void FailPopup::TrackLose() {
    if (GameManager* gm = GameManager::I()) {
        const bool reviveHidden = !reviveGroup || !reviveGroup->activeSelf();
        GameTracking::TrackEnd(GameManager::currentMode, gm->CurrentModeWins(), "lose", reviveHidden);
    }
}

// Timeline: dark at 0.5 s, when the band is switched on; the cover clears by 1 s; it darkens again
// from 2.5 s, and at 3 s the game restarts behind the full cover.
eng::Routine FailPopup::RestartByNoThanks() {
    FadeIn(kFade);
    Kit::SetActive(reviveGroup, false);
    co_await eng::wait::seconds(kFade);
    FadeOut(kFade);
    Kit::SetActive(loseScreen, true);
    co_await eng::wait::seconds(2);
    FadeIn(kFade);
    co_await eng::wait::seconds(kFade);
    if (GameManager* gm = GameManager::I()) gm->OnClickButtonRestartGame();
    TrackLose();
    Pop();
}

// The tap path has shown the lose screen already, so it closes and restarts at once with no fades.
void FailPopup::RestartNow() {
    Pop();
    if (GameManager* gm = GameManager::I()) gm->OnClickButtonRestartGame();
    TrackLose();
}

} // namespace Quorrel
