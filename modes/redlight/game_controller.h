#pragma once
// The red light, green light match: eleven runners (the player and ten named bots) run
// along +z toward the finish while the doll alternates between looking away and
// watching. The controller spawns the runners, keeps the clock, applies the rules of
// winning and losing and the pressure rule (a player who stays first or last for too long
// with more than five runners alive soon meets a red light out of turn), flashes the red
// and green overlays, freezes play for the first-game hint, and talks to the shell
// through the mode contract (shell/game/mode_contract.h).
#include <vector>

#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas.h"
#include "modes/redlight/red_light_types.h"
#include "shell/game/mode_contract.h"

namespace Quorrel {
class GameManager;
}

namespace RedLightGreenLight {

class DollController;
class Goal;
class PlayerController;
class Road;
class StartPart;

class GameController : public eng::ComponentOf<GameController>, public Quorrel::ModeStateReporter {
  public:
    static constexpr int kBotCount = 10;
    static constexpr float kTutorialAfter = 2;                // s of play before the first-game hint
    static constexpr float kReviveMinTimeLeft = 5;            // s: no revive offered at or below this
    static constexpr float kPressureSeconds = 10;             // s first or last before the rule fires
    static constexpr int kPressureMinAlive = 6;               // runners alive for the rule to apply
    static constexpr float kPressureAttack = 5;               // s, the forced watch
    static constexpr float kTimeOutAttack = 100;              // s, the watch at time-out
    static constexpr float kFlashIn = 0.1f, kFlashOut = 0.1f; // s, overlay flash

    static GameController* instance() { return instance_.get(); }

    // --- authored
    float distanceMeter = 300; // m, the course length as authored; nothing reads it
    float duration = 180;      // s on the match clock
    const eng::SceneObject* templatePlayer = nullptr;
    eng::Ref<eng::CanvasGroup> redImage, redScreen, greenImage, greenScreen;
    eng::Ref<DollController> dollController;
    eng::Ref<Goal> goal;
    eng::Ref<StartPart> startPart;
    std::vector<eng::Ref<Road>> roads;

    // --- state
    std::vector<eng::Ref<PlayerController>> playerPool; // every runner made; inactive ones are free
    eng::Ref<PlayerController> player;
    float timeLeft = 0; // s
    int reviveLeft = 0;
    std::vector<eng::Ref<PlayerController>> players; // this match's runners, the player first
    float playerRankTopDuration = 0;                 // s the player has been first or last
    GameState gameState = GameState::Loading;
    float timePlaying = 0; // s in Playing, over every match of this scene
    bool alreadyShowTutorial = false;
    int pressureAttacks = 0; // forced watches the pressure rule asked for (tests and the driver read it)

    // --- mode contract
    void Initialize();
    void StartGame();
    void Revive();
    void ResetGame();
    void OnCheat();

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

    // --- handlers a scene button may bind
    void OnClickButtonRevive();
    void OnClickButtonClamp();
    void OnClickButtonNoThanksWinScreen();
    void OnClickButtonNoThanksFailScreen() { ResetGame(); }
    void NextLevel() { ResetGame(); }
    void PauseGame();
    void ResumeGame();

    void ReportState(eng::Json& mode) const override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate(float dt) override;

  private:
    void GenerateRunners();
    PlayerController* FreeRunner();
    void PressureRule(float dt);
    void ReturnHiddenDead();
    void Flash(eng::CanvasGroup* image, eng::CanvasGroup* screen, eng::CanvasGroup* otherScreen);

    static inline eng::Ref<GameController> instance_;
    Quorrel::ModeEvents events_;
    std::vector<PlayerController*> moving_;  // reused by GetPlayersMoving
    std::vector<PlayerController*> ranking_; // reused by the pressure rule
    // Looked up once a game: a frame's lookup of a shell that is not there (a bare mode
    // in a test or benchmark) would search every scene.
    eng::Ref<Quorrel::GameManager> gm_;
};

} // namespace RedLightGreenLight
