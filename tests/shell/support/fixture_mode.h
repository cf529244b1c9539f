#pragma once
// A small mode that follows the mode contract end to end (see shell/game/mode_contract.h):
// a player and a few named, dressed bots, a clock, one revive, and Win/Lose for tests to
// end an attempt. The example to copy for a new mode's controller.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "shell/game/mode_contract.h"

namespace FixtureMode {

enum class GameState : int32_t { Loading = 0, Ready = 1, Play = 2, End = 3 };
const char* ToString(GameState state);

// Authored values of the fixture.
struct Options {
    static inline bool offersRevive = true;
    static inline float timeLimit = 30; // seconds
    static inline int botCount = 3;
};

class GameController : public eng::ComponentOf<GameController>, public Quorrel::ModeStateReporter {
  public:
    static GameController* I() { return instance_.get(); }

    GameState gameState = GameState::Loading;
    int reviveLeft = 0;
    float timeLeft = 0;
    eng::Ref<eng::SceneObject> player;
    std::vector<eng::Ref<eng::SceneObject>> bots;
    std::vector<std::string> botNames;

    // What tests look at.
    int initializeCount = 0;
    int startCount = 0;
    double loadingCompletedAt = -1; // unscaled time of the last LoadingCompleted call

    void Initialize();
    void StartGame();
    void Revive();
    void ResetGame();
    void Win();
    void Lose();

    void ReportState(eng::Json& mode) const override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate(float dt) override;

  private:
    void clearAttempt();
    static inline eng::Ref<GameController> instance_;
    Quorrel::ModeEvents events_;
};

// Registers a scene of that name holding the fixture controller.
void Register(const std::string& sceneName);

} // namespace FixtureMode
