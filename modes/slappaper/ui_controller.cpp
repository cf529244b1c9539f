/*
 * Runs the hit button and the power meter through button clicks and tweens. A tap on the hit
 * button starts an endless needle swing; a tap on the meter ends it and passes the angle to the
 * game controller, and both taps are ignored outside the Play state. The angle is not stored: it
 * is read back from the needle object's rotation.
 */
#include "modes/slappaper/ui_controller.h"

#include "engine/core/engine.h"
#include "modes/slappaper/game_controller.h"

namespace SlapPaper {

void SlapPaper_UiController::onCreate() {
    // The button references must be filled in before this runs; an empty one is skipped and its
    // clicks stay unconnected.
    if (eng::Button* hit = buttonGroupTapToHit.get()) hit->onClick.add([this] { OnClickButtonTapToHit(); });
    if (eng::Button* meter = buttonGroupMeter.get()) meter->onClick.add([this] { OnClickButtonMeter(); });
}

void SlapPaper_UiController::onDestroy() {
    // The tween callbacks hold raw pointers to this component and the hit group, so they must not
    // outlive it.
    killTweens();
}

void SlapPaper_UiController::killTweens() {
    eng::TweenManager& tweens = engine().tweens();
    tweens.kill(needle_);
    tweens.kill(pulse_);
    needle_ = {};
    pulse_ = {};
}

void SlapPaper_UiController::ResetUi() {
    // Kill first, or a running swing would overwrite the angle set next.
    killTweens();
    setNeedle(needleLimit);
    if (eng::SceneObject* m = groupMeter.get()) m->setActive(false);
    if (eng::SceneObject* h = groupTapToHit.get()) {
        h->setActive(false);
        // The throb may have been cut off anywhere up to 1.08.
        h->setLocalScale(eng::Vec3(1));
    }
}

void SlapPaper_UiController::ShowTapToHit() {
    eng::SceneObject* group = groupTapToHit.get();
    if (!group) return;
    group->setActive(true);
    // A slow throb, so the one thing to press is plain.
    engine().tweens().kill(pulse_);
    // The tween starts from the current scale, so a restart in mid-throb would otherwise swing
    // from the wrong size.
    group->setLocalScale(eng::Vec3(1));
    pulse_ = engine().tweens().to([group] { return group->localScale(); },
                                  [group](const eng::Vec3& s) { group->setLocalScale(s); }, eng::Vec3(1.08f),
                                  {.duration = 0.45f,
                                   .ease = eng::Ease::InOutQuad,
                                   .loops = -1,
                                   .loopType = eng::LoopType::Yoyo,
                                   .target = group});
}

void SlapPaper_UiController::OnClickButtonTapToHit() {
    SlapPaper_GameController* game = SlapPaper_GameController::I();
    if (!game || game->gameState != GameState::Play) return;
    killTweens();
    setNeedle(needleLimit);
    // Linear both ways, forever, until the meter is tapped.
    needle_ = engine().tweens().tweenValue(
        needleLimit, -needleLimit, needleSwingTime, [this](float v) { setNeedle(v); },
        {.ease = eng::Ease::Linear, .loops = -1, .loopType = eng::LoopType::Yoyo, .target = this});
    if (eng::SceneObject* m = groupMeter.get()) m->setActive(true);
    if (eng::SceneObject* h = groupTapToHit.get()) h->setActive(false);
}

void SlapPaper_UiController::OnClickButtonMeter() {
    SlapPaper_GameController* game = SlapPaper_GameController::I();
    // Once the needle has stopped, further taps end here, so a swing is reported at most once.
    if (!game || game->gameState != GameState::Play || !NeedleRunning()) return;
    StopNeedle();
    game->OnMeterStopped(NeedleAngle());
}

void SlapPaper_UiController::StopNeedle() {
    // Kills by target: the needle's tween is tagged with this component, while the throb is tagged
    // with its group and is left running.
    engine().tweens().killAll(this);
    needle_ = {};
}

void SlapPaper_UiController::setNeedle(float degrees) {
    if (eng::SceneObject* r = rotator.get()) r->setLocalEuler({0, 0, degrees});
}

float SlapPaper_UiController::NeedleAngle() const {
    const eng::SceneObject* r = rotator.get();
    if (!r) return 0;
    const float z = r->localEuler().z; // 0..360
    // The limits of the swing come out as 84, which stays, and 276, which becomes -84.
    return z > 180 ? z - 360 : z;
}

bool SlapPaper_UiController::NeedleRunning() const {
    return engine().tweens().isPlaying(needle_);
}

bool SlapPaper_UiController::MeterShown() const {
    const eng::SceneObject* m = groupMeter.get();
    return m && m->activeSelf();
}

bool SlapPaper_UiController::TapToHitShown() const {
    const eng::SceneObject* h = groupTapToHit.get();
    return h && h->activeSelf();
}

} // namespace SlapPaper
