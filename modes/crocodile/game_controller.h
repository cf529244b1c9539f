#pragma once
// The crocodile's turn controller (see crocodile_mode.h): deals the teeth, seats the three
// contestants with the player at a random seat, runs the turns in seat order with the
// player's ten-second clock and its warning, takes the player's taps on the teeth, and
// reports the result: a win when an opponent is bitten, a loss when the player is bitten
// or lets the clock run out (the guards shoot).
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/components.h"
#include "modes/crocodile/crocodile_mode.h"
#include "modes/crocodile/teeth_rules.h"
#include "modes/kit/armed_guards.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/turn_clock.h"
#include "shell/mode/mode_controller.h"

namespace CrocodileDentist {

using GameState = Quorrel::ModeGameState;

class CrocodileController;
class PlayerController;
class TeethController;
class UiController;

class GameController : public Quorrel::ModeController<GameController> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.clock = Quorrel::ModeClock::Silent};

    Def def;
    eng::Ref<eng::SceneObject> mainCame;   // the scene camera
    eng::Ref<eng::SceneObject> cam1, cam2; // the overview and the close-up
    std::vector<eng::Ref<TeethController>> Teeth;
    eng::Ref<PlayerController> currentPlayer;
    std::vector<eng::Ref<PlayerController>> players; // in seat order: the turn order
    bool isPlayerTurn = false;
    bool waitForUserInput = false;
    eng::Ref<CrocodileController> crocodileController;
    eng::Ref<UiController> uiController;
    eng::Ref<Quorrel::kit::ModeSounds> sounds;
    eng::Ref<Quorrel::kit::ArmedGuards> guards;
    TeethRules rules;

    // --- the contract's hooks
    void SetUpAttempt();
    void OnPlay();
    void OnReset();
    void OnCheat();
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const;

    // A tap on the teeth at screen pixels: the tooth whose crown is nearest on screen is the
    // player's choice while it is awaited and still up, else nothing.
    void OnTeethTapped(eng::Vec2 pixels);
    // A tooth chosen: the player's choice while it is awaited and still up, else nothing.
    void OnTeethTapped(TeethController& tooth);
    // The counters show the rules' counts.
    void UpdateNumber();
    // A computer contestant's tooth (taken from the free ones); null when none is left.
    TeethController* GetRandomTeeth();
    int Turn() const { return turn_; }
    int PlayerSeat() const { return seat_; }

  private:
    eng::Routine CRGameRule();
    eng::Routine CRCooldownTick();
    void startTick();
    void stopTick();
    void moveCamera(const eng::SceneObject* to);
    void placeCamera(const eng::SceneObject* to);
    void timeOut();
    eng::Vec3 crocodilePosition() const;
    const eng::Camera* camera() const;

    Quorrel::kit::TurnClock clock_;
    eng::RoutineHandle _tickRoutine;
    eng::Ref<PlayerController> turnOf_; // whose turn it is
    int turn_ = 0;
    int seat_ = 0;
    const eng::SceneObject* cameraAt_ = nullptr; // the viewpoint the camera is on or moving to
};

} // namespace CrocodileDentist
