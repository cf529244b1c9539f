#pragma once
// The crocodile's screen: the turn banner and the counters of safe and bad teeth left.
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "modes/kit/turn_banner.h"

namespace eng {
class Scene;
}

namespace CrocodileDentist {

class UiController : public eng::ComponentOf<UiController> {
  public:
    Quorrel::kit::TurnBanner imgTurn;
    eng::Ref<eng::Text> number1; // safe teeth left
    eng::Ref<eng::Text> number2; // bad teeth left
    float popTime = 0.4f;        // s

    void SetTurn(bool isPlayer) { Quorrel::kit::ShowTurn(imgTurn, isPlayer, popTime); }
    void HideTurn() {
        if (imgTurn.root) imgTurn.root->setActive(false);
    }
    bool TurnShown() const { return imgTurn.root && imgTurn.root->activeSelf(); }
    bool PlayersTurnShown() const { return TurnShown() && imgTurn.yours->activeSelf(); }
    void UpdateNumber(int correctCount, int wrongCount);
};

// The canvas with the banner and the counters, and its UiController.
UiController* BuildUi(eng::Scene& scene, float popTime);

} // namespace CrocodileDentist
