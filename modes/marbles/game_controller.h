#pragma once
// The marbles match: turns between the player and the opponent, the hands, the field, the
// clock, the opponent's shots, collecting the field when a marble rests in the hole, and the
// ending (a guard shoots the loser while the camera cuts to them). No revive; the cheat rests
// the player's waiting marble in the hole.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "modes/kit/armed_guards.h"
#include "modes/kit/mode_sounds.h"
#include "modes/marbles/marbles_mode.h"
#include "shell/mode/mode_controller.h"

namespace ShootingMarble {

using GameState = Quorrel::ModeGameState;

class InputManager;
class MarbleController;
class PlayerController;

class GameController : public Quorrel::ModeController<GameController> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.clock = Quorrel::ModeClock::WithSound};
    static constexpr float kCameraFollow = 5;                     // 1/s: the share of the way per second
    static constexpr float kBannerSeconds = 2;                    // the turn banner fades over this
    static constexpr float kPopIn = 0.5f, kPopOut = 2;            // s, the "+n MARBLE" pop-up
    static constexpr float kEnemyAimMin = 1, kEnemyAimMax = 1.5f; // s the opponent aims
    static constexpr float kDeathCamSeconds = 0.6f;               // s the camera takes to cut to the loser
    inline static const eng::Vec3 kFollowOffset{0, 1, -2};        // m behind a rolling marble

    // --- authored
    Def def;
    eng::Ref<eng::SceneObject> startPosition, playerCollectPosition, enemyCollectPosition;
    eng::Ref<eng::SceneObject> camTarget; // where the camera rig stands
    eng::Ref<eng::SceneObject> deathCam;  // the cut-scene's shot of the loser's side
    eng::Ref<eng::Camera> camera;
    eng::Vec3 cameraOffset{0, 0.7f, -1.0f}; // m from the rig to the camera
    std::vector<const eng::SceneObject*> marblePlayerTemplates, marbleEnemyTemplates;
    eng::Ref<PlayerController> player, enemy;
    eng::Ref<Quorrel::kit::ArmedGuards> guards; // guard 0 faces the player, guard 1 the opponent
    eng::Ref<InputManager> input;
    eng::Ref<eng::SceneObject> tutorial;
    eng::Ref<eng::CanvasGroup> imageYourTurn;
    eng::Ref<eng::Text> textYourTurn;
    eng::Ref<eng::Text> textMarbleScore;
    eng::Ref<eng::CanvasGroup> marbleAddScore;
    eng::Ref<eng::Text> textMarbleAddScore;
    eng::Ref<eng::Text> textEnemyScore;
    eng::Ref<Quorrel::kit::ModeSounds> sounds;

    // --- state
    std::vector<eng::Ref<MarbleController>> marblePlayerPool, marbleEnemyPool;
    std::vector<eng::Ref<MarbleController>> activeMarbles; // shot and lying on the field
    eng::Ref<MarbleController> curMarble;
    bool playerTurn = false;
    bool readyToShoot = true;
    int playerScore = 0, enemyScore = 0;
    float collectTime = 0; // s until the running collection ends
    bool deathCamOn = false;
    int turn = 0;        // turns started this attempt
    int collections = 0; // fields collected this attempt
    bool waitingForRest = false;

    // --- the contract's hooks
    void SetUpAttempt();
    void OnPlay();
    void OnCheat();
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const;

    // --- called by the marbles and the throw
    void NextTurn();
    void CountMarble(MarbleController& marble);
    void Success(bool isPlayer);
    eng::Vec3 GetForceWin();
    void SetPlayerTurn(bool playersTurn);

    void RefreshText();
    bool AnyMarbleMoving() const;

  protected:
    void onUpdate(float dt) override;
    void onLateUpdate(float dt) override;

  private:
    MarbleController* FreeMarble(bool isPlayer);
    void HideMarbles(std::vector<eng::Ref<MarbleController>>& pool);
    void ShowBanner();
    void ShowAddScore(int n);
    void Win();
    void Lose();
    void End(PlayerController* loser, PlayerController* winner, int guard, bool playerWins);
    eng::Routine CRNextTurn();
    eng::Routine CREnemyShot();
    eng::Routine CRReport(bool win);

    eng::RoutineHandle nextTurn_{};
};

} // namespace ShootingMarble
