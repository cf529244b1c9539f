#pragma once
// The revolver game's screen: the chamber panel (six chambers round the cylinder's face,
// the fill of the choice's timer, the tutorial hand until the first choice), the turn
// banners, "Turn" with the number of the next pull, and the shoot button.
#include <array>
#include <functional>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"
#include "modes/kit/turn_banner.h"
#include "modes/roulette/chamber_choice.h"
#include "modes/roulette/roulette_art.h"

namespace eng {
class Scene;
}

namespace RussianRoulette {

class SlotsController : public Orvane::UI::UICompOf<SlotsController> {
  public:
    std::array<eng::Ref<eng::UIImage>, kChambers> imgSlots; // the chosen chamber's bullet shows here
    eng::Ref<eng::CanvasGroup> canvasSlotGroup;             // the chamber panel
    eng::Ref<eng::UIImage> countDown;                       // the choice timer's fill
    eng::Ref<eng::Button> buttonShoot;
    Quorrel::kit::TurnBanner banner; // yourTurn / oppTurn
    eng::Ref<eng::SceneObject> tutorial;
    eng::Ref<eng::Text> textTurn;
    eng::Ref<eng::SceneObject> playGroup; // shown while turns run
    float seconds = 5, fade = 0.3f, chamberFadeIn = 0.1f;

    // The chamber chosen (by a tap, or by the timer); the controller loads it.
    std::function<void(int chamber)> onChoose;
    // The shoot button pressed.
    std::function<void()> onShoot;

    // Opens the chamber panel with its timer full.
    void Init();
    void Hide();
    void ShowTutorial(bool show);
    void ShowShoot(bool show);
    void ShowPlay(bool show);
    // "Turn" and the number of the next pull.
    void UpdateTurn(int nextPull);
    // A chamber's image was tapped (its index among its siblings).
    void OnChamberTapped(int chamber);

    const ChamberChoice& choice() const { return choice_; }
    bool panelShown() const;
    bool shootShown() const;
    bool tutorialShown() const { return tutorial && tutorial->activeSelf(); }

  protected:
    void onCreate() override;
    void onUpdate(float dt) override;

  private:
    void choose(int chamber);
    void fadePanel(float to, bool hideAfter);

    ChamberChoice choice_;
    bool open_ = false;
};

// The canvas with the chamber panel, the banners and the shoot button, and its controller.
SlotsController* BuildSlots(eng::Scene& scene);

} // namespace RussianRoulette
