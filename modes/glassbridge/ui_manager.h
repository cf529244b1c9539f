#pragma once
// The glass bridge's own screen layer: the spinning place number before the start, then
// the player's place ("Your turn : {0}"), the bots started so far ("Current : {0}"), the
// player's step ("{0}/16") and the two jump buttons with their white flashes.
#include <functional>

#include "engine/core/json.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"

namespace eng {
class Scene;
}

namespace GlassBridge {

struct Def;

class UiManager : public Orvane::UI::UICompOf<UiManager> {
  public:
    static constexpr int kMaxPlace = 5;
    static constexpr float kFlashAlpha = 0.5f, kFlashTime = 0.1f;    // the buttons' flash
    static constexpr float kPopIn = 0.3f, kHold = 1, kPopOut = 0.3f; // s, the place number's exit

    // --- authored
    eng::Ref<eng::Button> ButtonLeft, ButtonRight;
    eng::Ref<eng::SceneObject> OrderGroup, PlayGroup;
    eng::Ref<eng::UIImage> FadeLeft, FadeRight;
    eng::Ref<eng::Text> TextYourTurn, TextCurrent, TextStep, TextOrder;

    // The player's two buttons (its contestant's jumps).
    std::function<void()> OnButtonLeftClick, OnButtonRightClick;

    // --- state
    int RandomValue = 1; // the player's place in the queue, 1 .. 5

    void Init();      // the place number spins
    void StartGame(); // it stops; shown a moment, then the clock and the queue start
    void StopAll();   // the place number, its exit and the flashes
    void SetStepInfo(int step);
    void SetCurrentInfo(int turn);
    eng::Json Report() const;

  protected:
    void onCreate() override;
    void onLateUpdate(float dt) override; // the spinning number, after everything else of the frame
    void onDisable() override;

  private:
    void Flash(eng::UIImage* image, eng::TweenHandle& tween);
    eng::TweenHandle fadeLeftTween_, fadeRightTween_, order_;
    bool spinning_ = false;
};

// The mode's canvas with its UiManager on the root.
eng::SceneObject* BuildUi(eng::Scene& scene);

} // namespace GlassBridge
