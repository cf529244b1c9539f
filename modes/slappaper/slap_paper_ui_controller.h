#pragma once
// The slap scene's screen-space UI: the hit button's group and the power meter whose
// needle (rotator) swings from +84 to -84 degrees and back, 1 s each way, until stopped.
#include "engine/core/tween.h"
#include "engine/ui/selectable.h"
#include "framework/ui/base_ui_menu.h"

class SlapPaper_UiController : public Orvane::UI::UICompOf<SlapPaper_UiController> {
  public:
    static constexpr float kNeedleLimit = 84;    // degrees either side of upright
    static constexpr float kNeedleSwingTime = 1; // seconds from one side to the other

    eng::Ref<eng::SceneObject> rotator;    // the needle; its local z angle is the swing
    eng::Ref<eng::SceneObject> groupMeter; // the meter
    eng::Ref<eng::SceneObject> groupTapToHit;
    eng::Ref<eng::Button> buttonGroupMeter;
    eng::Ref<eng::Button> buttonGroupTapToHit;

    // Hides the meter and the hit button and stops the needle.
    void ResetUi();
    void ShowTapToHit();
    // The hit button: starts the needle, shows the meter, hides the hit button.
    void OnClickButtonTapToHit();
    // The meter: stops the needle where it is and tells the game controller.
    void OnClickButtonMeter();
    void StopNeedle();

    float NeedleAngle() const; // degrees, + is counter-clockwise on screen
    bool NeedleRunning() const;
    bool MeterShown() const;
    bool TapToHitShown() const;

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    void setNeedle(float degrees);
    void killTweens();
    eng::TweenHandle needle_;
    eng::TweenHandle pulse_;
};
