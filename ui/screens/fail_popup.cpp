#include "ui/screens/fail_popup.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_manager.h"
#include "shell/game/game_tracking.h"
#include "shell/game/global_info.h"
#include "shell/game/screen_hooks.h"
#include "shell/game/sound_hooks.h"
#include "ui/screens/screen_kit.h"
#include "ui/stack/canvas_manager.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {
Kit::Place at(float x, float y, float w, float h) { return {.anchor = {0.5f, 0.5f}, .position = {x, y}, .size = {w, h}}; }
} // namespace

std::unique_ptr<eng::SceneObject> FailPopup::Build() {
    auto root = Kit::Root(GlobalInfo::FailPopup);
    Kit::Fill(root.get(), "Shade")->add<eng::UIImage>()->color = Kit::kShade;
    eng::SceneObject* revive = Kit::Panel(root.get(), "reviveGroup", at(0, 0, 900, 1100));
    Kit::Label(revive, "levelText", at(0, 420, 800, 120), "LEVEL 0", 80);
    eng::SceneObject* ring = Kit::Panel(revive, "fillCountDown", at(0, 120, 300, 300), {1, 0.8f, 0.2f, 1});
    ring->get<eng::UIImage>()->type = eng::ImageType::Filled;
    ring->get<eng::UIImage>()->fillMethod = eng::FillMethod::Radial360;
    Kit::Label(ring, "textCountdown", at(0, 0, 300, 300), "5", 120);
    Kit::ButtonObj(revive, "reviveButton", at(0, -170, 600, 160), "REVIVE");
    Kit::ButtonObj(revive, "noThanksButton", at(0, -380, 500, 110), "No, thanks", Kit::kButtonAlt);
    Kit::Label(root.get(), "loseScreen", at(0, 200, 900, 300), "YOU LOSE", 120);
    eng::SceneObject* lose = Kit::Group(root.get(), "loseGroup", at(0, 0, 1080, 1920));
    Kit::ButtonObj(lose, "tapToContinue", at(0, -600, 800, 160), "TAP TO CONTINUE");
    lose->setActive(false);
    eng::SceneObject* fade = Kit::Fill(root.get(), "fade");
    fade->add<eng::UIImage>()->color = {0, 0, 0, 1};
    fade->get<eng::UIImage>()->raycastTarget = false;
    fade->add<eng::CanvasGroup>()->blocksRaycasts = false;
    root->add<FailPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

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

void FailPopup::stopTweens() {
    engine().tweens().kill(ring_);
    if (eng::CanvasGroup* f = fade.get()) engine().tweens().killAll(f);
}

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
        if (eng::UIImage* ringImage = fillCountDown.get()) ringImage->fillAmount = 1;
        Kit::SetActive(loseScreen, false);
        Kit::SetText(textCountdown, fmt::format("{}", static_cast<int>(kCountdown)));
        eng::Ref<FailPopup> self(this);
        ring_ = engine().tweens().tweenValue(
            1.0f, 0.0f, kCountdown,
            [self](float fill) {
                FailPopup* s = self.get();
                if (!s) return;
                if (eng::UIImage* ringImage = s->fillCountDown.get()) ringImage->fillAmount = fill;
                Kit::SetText(s->textCountdown, fmt::format("{}", static_cast<int>(std::ceil(kCountdown * fill))));
            },
            {.ease = eng::Ease::Linear, .target = this, .onComplete = [self] {
                 if (FailPopup* s = self.get()) Kit::SetActive(s->reviveButton, false);
             }});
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

void FailPopup::OnClickButtonRevive() {
    eng::Ref<FailPopup> self(this);
    GameAds::ShowRewardAds(
        [self](bool earned) {
            FailPopup* s = self.get();
            if (!earned || !s) return;
            s->Pop();
            BaseUIMenu* hud = CanvasManager::IsSpecificUIShown(GlobalInfo::GamePlayMenu);
            if (!hud) hud = CanvasManager::Push(GlobalInfo::GamePlayMenu);
            auto* menu = dynamic_cast<IGamePlayMenu*>(hud);
            if (menu) menu->HideTapToPlay();
            SoundHooks::Get().ResumeMusic();
            SoundHooks::Get().PlayClockSFX(false);
            SoundHooks::Get().ResumeTimeCountdownSFX();
            GameManager::onClickButtonRevive.invoke();
            if (menu) menu->HideTutorial();
        },
        "win", "coin");
}

void FailPopup::TrackLose() {
    if (GameManager* gm = GameManager::I()) {
        const bool reviveHidden = !reviveGroup || !reviveGroup->activeSelf();
        GameTracking::TrackEnd(GameManager::currentMode, gm->CurrentModeWins(), "lose", reviveHidden);
    }
}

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

void FailPopup::RestartNow() {
    Pop();
    if (GameManager* gm = GameManager::I()) gm->OnClickButtonRestartGame();
    TrackLose();
}

} // namespace Quorrel
