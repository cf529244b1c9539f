#pragma once
// The lose popup ("FailPopup"): a revive for a rewarded ad within a 5 s countdown, or the
// lose screen with tap-to-continue. Init takes [win count int32, can-revive bool].
#include "engine/core/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class FailPopup : public Orvane::UI::UIMenuOf<FailPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isShow = false;
    static constexpr float kCountdown = 5;     // seconds to decide on the revive
    static constexpr float kNoThanksDelay = 2; // seconds before no-thanks shows
    static constexpr float kFade = 0.5f;       // seconds of each fade

    eng::Ref<eng::SceneObject> reviveGroup, loseGroup, loseScreen;
    eng::Ref<eng::CanvasGroup> fade;
    eng::Ref<eng::UIImage> fillCountDown;
    eng::Ref<eng::Text> levelText, textCountdown;
    eng::Ref<eng::SceneObject> noThanksButton, reviveButton, tapToContinue;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;
    void OnClickButtonRevive();
    void FadeIn(float duration);
    void FadeOut(float duration);

  protected:
    void onCreate() override;

  private:
    eng::Routine ShowLoseScreen();
    eng::Routine RestartByNoThanks();
    eng::Routine ShowNoThanksLater();
    void RestartNow();
    void TrackLose();
    void stopTweens();
    eng::TweenHandle ring_;
};

} // namespace Quorrel
