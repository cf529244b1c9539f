#pragma once
// The slap scene's screen-space UI: the hit button's group and the power meter whose
// needle (rotator) swings from +needleLimit to -needleLimit degrees and back, needleSwingTime
// each way, until stopped.
#include "engine/core/tween.h"
#include "engine/ui/selectable.h"
#include "framework/ui/base_ui_menu.h"

namespace eng {
class Scene;
}

namespace SlapPaper {

struct Def;

class SlapPaper_UiController : public Orvane::UI::UICompOf<SlapPaper_UiController> {
  public:
    // --- authored
    float needleLimit = 84;                // degrees either side of upright
    float needleSwingTime = 1;             // s from one side to the other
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

// The slap's canvas (the hit button and the meter) with its UiController on the root.
eng::SceneObject* BuildUi(eng::Scene& scene, const Def& def);

} // namespace SlapPaper
