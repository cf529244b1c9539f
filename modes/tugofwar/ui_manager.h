#pragma once
// The tug of war's own UI: the power bar (its fill and its "{0}%" text) and the power button
// under it. A press takes 10 % of the bar and gives the player a boost; the bar refills by
// itself while it is shown. Shown from tap to play until a team falls.
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "modes/tugofwar/pull_rules.h"

namespace TugOfWar {

class UIManager : public eng::ComponentOf<UIManager> {
  public:
    static constexpr const char* kPercentFormat = "{0}%";

    // --- authored
    PullDef pull;
    eng::Ref<eng::SceneObject> UIHolder;
    eng::Ref<eng::UIImage> PowerFillImage;
    eng::Ref<eng::Text> PowerFillText;
    eng::Ref<eng::Button> UsePowerButton;
    eng::Ref<eng::UIImage> buttonFace; // dimmed while a press would do nothing

    // --- state
    PowerBar bar; // its percent is the bar's powerPercent

    void StartGame(); // the bar shown, full
    void StopGame();  // the bar hidden
    bool Shown() const;
    // A press of the power button: a boost when the bar holds enough.
    void OnClickButtonUsePower();
    int Taps() const { return taps_; } // presses that paid for a boost this attempt

  protected:
    void onCreate() override;
    void onUpdate(float dt) override;

  private:
    void Refresh();
    int taps_ = 0;
};

// The canvas with the bar and the button, its UIManager on the root.
UIManager* BuildPowerUi(eng::Scene& scene, const PullDef& pull);

} // namespace TugOfWar
