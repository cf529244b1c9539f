#pragma once
// The revolver's controller (see roulette_mode.h): draws the fatal pull and seats the two
// contestants at each set-up, opens the chamber panel on tap to play, loads the chosen
// chamber, runs the turns from a random first shooter with the turn clock and the player's
// warning, has the guards shoot a player who waits too long, and reports the result: a
// win when the opponent is shot, a loss when the player is.
#include <array>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "modes/kit/armed_guards.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/turn_clock.h"
#include "modes/roulette/revolver_rules.h"
#include "modes/roulette/roulette_mode.h"
#include "shell/mode/mode_controller.h"

namespace RussianRoulette {

using GameState = Quorrel::ModeGameState;

class PlayerController;
class SlotsController;

class GameController : public Quorrel::ModeController<GameController> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.clock = Quorrel::ModeClock::Silent};

    Def def;
    eng::Ref<PlayerController> player, ai;
    std::array<eng::Ref<eng::SceneObject>, kChambers> bullets; // one per chamber, shown when loaded
    eng::Ref<Quorrel::kit::ArmedGuards> Policy;                // the armed guards
    eng::Ref<eng::SceneObject> camera;
    eng::Ref<eng::SceneObject> revolver; // on the table while the chamber is chosen
    eng::Ref<eng::Animator> aniPistol;
    eng::Ref<SlotsController> slotsController;
    eng::Ref<Quorrel::kit::ModeSounds> sounds;
    bool isPlaying = false;        // turns are running; the turn clock counts only then
    bool isWaitUser = false;       // the player's pull is awaited
    bool isTutorialShowed = false; // the chamber tutorial has been dismissed once in this scene
    RevolverRules rules;           // bulletSlot, bulletIndex, neverDie
    float currentTime = 0;         // s on the turn clock

    // --- the contract's hooks
    void SetUpAttempt();
    void OnPlay();
    void OnReset();
    void OnCheat() { rules.neverDie = true; }
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const;

    // The chamber chosen for the bullet (0-based): shown and loaded; the turns follow.
    void ChooseSlot(int bulletIndex);
    // The shoot button.
    void OnShoot();
    // "Turn" shows the number of the next pull.
    void UpdateTurn();
    // A relieved cheer, one of the win sounds.
    void PlayWinSound();
    // Someone was shot: the clock stops; the other one cheers (or gloats).
    void OnContestantShot(const PlayerController& shot);
    bool PlayersTurn() const { return playersTurn_; }
    int LoadedChamber() const { return loaded_; }

  protected:
    void onCreate() override;

  private:
    eng::Routine CRStart();
    eng::Routine CRShoot();
    eng::Routine CRCountdown();
    void showRevolver(bool show);
    void guardsShoot();

    Quorrel::kit::TurnClock clock_;
    bool playersTurn_ = false;
    int loaded_ = -1;
    int turns_ = 0;
};

} // namespace RussianRoulette
