#pragma once
// The red light, green light match: eleven runners (the player and ten named bots) run
// along +z toward the finish while the doll alternates between looking away and watching.
// The controller spawns the runners, keeps the clock, applies the rules of winning and
// losing and the pressure rule (a player who stays first or last for too long with more than
// five runners alive soon meets a red light out of turn), flashes the red and green overlays
// and freezes play for the first-game hint.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "modes/kit/mode_sounds.h"
#include "modes/redlight/types.h"
#include "shell/mode/mode_controller.h"

namespace RedLightGreenLight {

class DollController;
class Goal;
class PlayerController;
class Road;
class StartPart;

class GameController : public Quorrel::ModeController<GameController, GameState> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.offersRevive = true,
                                                 .clock = Quorrel::ModeClock::WithSound};
    static constexpr int kBotCount = 10;
    static constexpr float kTutorialAfter = 2;                // s of play before the first-game hint
    static constexpr float kReviveMinTimeLeft = 5;            // s: no revive offered at or below this
    static constexpr float kPressureSeconds = 10;             // s first or last before the rule fires
    static constexpr int kPressureMinAlive = 6;               // runners alive for the rule to apply
    static constexpr float kPressureAttack = 5;               // s, the forced watch
    static constexpr float kTimeOutAttack = 100;              // s, the watch at time-out
    static constexpr float kFlashIn = 0.1f, kFlashOut = 0.1f; // s, overlay flash

    // --- authored
    float duration = 180; // s on the match clock
    const eng::SceneObject* templatePlayer = nullptr;
    eng::Ref<eng::CanvasGroup> redImage, redScreen, greenImage, greenScreen;
    eng::Ref<DollController> dollController;
    eng::Ref<Goal> goal;
    eng::Ref<StartPart> startPart;
    std::vector<eng::Ref<Road>> roads;
    eng::Ref<Quorrel::kit::ModeSounds> sounds;

    // --- state
    std::vector<eng::Ref<PlayerController>> playerPool; // every runner made; inactive ones are free
    eng::Ref<PlayerController> player;
    std::vector<eng::Ref<PlayerController>> players; // this match's runners, the player first
    float playerRankTopDuration = 0;                 // s the player has been first or last
    float timePlaying = 0;                           // s in Playing, over every match of this scene
    bool alreadyShowTutorial = false;
    int pressureAttacks = 0; // forced watches the pressure rule asked for (tests and the driver read it)

    // --- the contract's hooks
    void SetUpAttempt(); // overlays off, the doll looking away, eleven runners on their spawn points
    void OnPlay();       // the clock ticks
    void OnRevive();     // the player stands up where it fell; a fresh green light
    void OnReset();      // the clock silenced, the music restarted, a new set-up
    void OnCheat();      // the player is never seen moving, and turns red
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const; // the doll, the pressure rule, every runner

    // --- called by the doll and the runners
    bool CheckIsSuccess(float z) const;
    // Alive runners short of the finish that move (everyone short of it once time is up).
    // The list is reused: valid until the next call.
    const std::vector<PlayerController*>& GetPlayersMoving();
    // Whether any other runner of the match, standing or fallen, has its hips within reach
    // (metres) of who's.
    bool AnyoneNear(const PlayerController& who, float reach) const;
    void PlayerDead();
    void LevelCompleted();
    void ActiveRedImage();
    void ActiveGreenImage();

  protected:
    void onUpdate(float dt) override;

  private:
    void GenerateRunners();
    PlayerController* FreeRunner();
    void PressureRule(float dt);
    void ReturnHiddenDead();
    void Flash(eng::CanvasGroup* image, eng::CanvasGroup* screen, eng::CanvasGroup* otherScreen);

    std::vector<PlayerController*> moving_;  // reused by GetPlayersMoving
    std::vector<PlayerController*> ranking_; // reused by the pressure rule
};

} // namespace RedLightGreenLight
