/*
 * Takes the place number and the in-play texts through one attempt. Init clears what the last
 * attempt left and sets the number spinning, onLateUpdate draws a new place each frame while it
 * spins, and StartGame keeps the last one drawn, plays the disc's exit and then hands over to
 * GameController. Button clicks run apart from this: the mode's handler first, then the flash. The
 * tween handles are shared state, killed and cleared by StopAll from both Init and onDisable.
 */
#include "modes/glassbridge/ui_manager.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "modes/glassbridge/bridge_rules.h"
#include "modes/glassbridge/game_controller.h"

namespace GlassBridge {

namespace {
void setText(eng::Text* t, const std::string& text) {
    if (t) t->text = text;
}
// The disc the number sits on: scaling it takes the label along. Null when the label is missing or
// has no parent.
eng::SceneObject* orderParent(const eng::Text* t) {
    return t && t->object()->parent() ? t->object()->parent() : nullptr;
}
} // namespace

void UiManager::onCreate() {
    if (eng::Button* b = ButtonLeft.get())
        b->onClick.add([this] {
            if (OnButtonLeftClick) OnButtonLeftClick();
            Flash(FadeLeft.get(), fadeLeftTween_);
        });
    if (eng::Button* b = ButtonRight.get())
        b->onClick.add([this] {
            if (OnButtonRightClick) OnButtonRightClick();
            Flash(FadeRight.get(), fadeRightTween_);
        });
}

void UiManager::Flash(eng::UIImage* image, eng::TweenHandle& tween) {
    if (!image) return;
    eng::TweenManager& tweens = engine().tweens();
    // One flash tween per button, replayed from its start on every click.
    if (tweens.isActive(tween)) {
        tweens.restart(tween);
        return;
    }
    // Two yoyo loops of 0.1 s take alpha from 0 to 0.5 and back, 0.2 s in all. autoKill is off so
    // that the finished tween stays and a later click can restart it through the same handle.
    tween = tweens.to(&image->color.a, kFlashAlpha,
                      {.duration = kFlashTime,
                       .loops = 2,
                       .loopType = eng::LoopType::Yoyo,
                       .autoKill = false,
                       .target = image});
}

void UiManager::Init() {
    StopAll();
    SetStepInfo(0);
    setText(TextCurrent.get(), "");
    setText(TextYourTurn.get(), "");
    // The next flash tween starts from the current alpha, so it has to be 0 here.
    for (eng::UIImage* f : {FadeLeft.get(), FadeRight.get()})
        if (f) f->color = {1, 1, 1, 0};
    if (PlayGroup) PlayGroup->setActive(false);
    if (OrderGroup) OrderGroup->setActive(true);
    // The exit in StartGame shrinks the disc to 0; without this the next attempt's number would
    // spin unseen.
    if (eng::SceneObject* p = orderParent(TextOrder.get())) p->setLocalScale({1, 1, 1});
    spinning_ = true;
}

void UiManager::StopAll() {
    spinning_ = false;
    eng::TweenManager& tweens = engine().tweens();
    tweens.kill(order_);
    tweens.kill(fadeLeftTween_);
    tweens.kill(fadeRightTween_);
    order_ = fadeLeftTween_ = fadeRightTween_ = {};
}

void UiManager::onLateUpdate(float /*dt*/) {
    if (!spinning_) return;
    // The upper bound is left out of the draw: range(1, 6) gives 1 to 5.
    RandomValue = eng::Random::global().range(1, kMaxPlace + 1);
    setText(TextOrder.get(), std::to_string(RandomValue));
}

void UiManager::StartGame() {
    spinning_ = false;
    setText(TextYourTurn.get(), fmt::format("Your turn : {0}", RandomValue));
    SetCurrentInfo(0);
    if (PlayGroup) PlayGroup->setActive(true);
    eng::SceneObject* number = orderParent(TextOrder.get());
    eng::TweenManager& tweens = engine().tweens();
    auto done = [this] {
        order_ = {};
        if (OrderGroup) OrderGroup->setActive(false);
        if (GameController* g = GameController::I()) g->CRStartGame();
    };
    // With no disc to animate the game starts at once.
    if (!number) {
        done();
        return;
    }
    eng::Ref<eng::SceneObject> ref = number;
    auto scale = [ref](float to, float duration, eng::Ease ease, eng::TweenManager& t) {
        return t.to([ref] { return ref ? ref->localScale() : eng::Vec3(1); },
                    [ref](const eng::Vec3& s) {
                        if (ref) ref->setLocalScale(s);
                    },
                    eng::Vec3(to), {.duration = duration, .ease = ease, .target = ref.get()});
    };
    // 0.3 s up to 1.3, 1 s held and 0.3 s down to 0, so the game starts 1.6 s after StartGame.
    order_ = tweens.sequence({.target = number})
                 .append(scale(1.3f, kPopIn, eng::Ease::OutBack, tweens))
                 .appendInterval(kHold)
                 .append(scale(0, kPopOut, eng::Ease::InBack, tweens))
                 .appendCallback(done);
}

void UiManager::SetStepInfo(int step) {
    setText(TextStep.get(), fmt::format("{0}/{1}", step, kPanelCount));
}

void UiManager::SetCurrentInfo(int turn) {
    setText(TextCurrent.get(), fmt::format("Current : {0}", turn));
}

void UiManager::onDisable() {
    StopAll();
}

eng::Json UiManager::Report() const {
    auto text = [](const eng::Ref<eng::Text>& t) { return t ? t->text : std::string(); };
    return {{"yourTurn", text(TextYourTurn)},
            {"current", text(TextCurrent)},
            {"step", text(TextStep)},
            {"order", text(TextOrder)},
            {"orderShown", OrderGroup && OrderGroup->activeInHierarchy()},
            {"playShown", PlayGroup && PlayGroup->activeInHierarchy()},
            {"flashLeft", FadeLeft ? FadeLeft->color.a : 0.0f},
            {"flashRight", FadeRight ? FadeRight->color.a : 0.0f}};
}

} // namespace GlassBridge
