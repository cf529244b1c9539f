#pragma once
// A small mode for the shell's tests, on the mode contract's controller base
// (shell/mode/mode_controller.h): a player and a few named, dressed bots, a clock, one
// revive, and Win/Lose for tests to end an attempt.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "shell/mode/mode_controller.h"

namespace FixtureMode {

using GameState = Quorrel::ModeGameState;

// Authored values of the fixture.
struct Options {
    static inline bool offersRevive = true; // false: a loss offers no revive
    static inline float timeLimit = 30;     // seconds
    static inline int botCount = 3;
};

class GameController : public Quorrel::ModeController<GameController> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.offersRevive = true,
                                                 .clock = Quorrel::ModeClock::WithSound};

    eng::Ref<eng::SceneObject> player;
    std::vector<eng::Ref<eng::SceneObject>> bots;
    std::vector<std::string> botNames;

    // What tests look at.
    int initializeCount = 0;
    int startCount = 0;
    double loadingCompletedAt = -1; // unscaled time of the last LoadingCompleted call

    void Win();
    void Lose();

    // --- contract hooks
    void SetUpAttempt();
    void OnReady();
    void OnPlay();
    void OnReset();
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const;

  protected:
    void onUpdate(float dt) override;

  private:
    void clearAttempt();
};

// Registers a scene of that name holding the fixture controller.
void Register(const std::string& sceneName);

} // namespace FixtureMode
