#pragma once
// The mode contract: how a mode plugs into the shell.
//
// 1. Register the mode's scene by the name its table row gives (sceneName), once at
//    start-up, from the mode's own registration function:
//        Quorrel::RegisterModeScene("TugOfWar", [](eng::Scene& s) { ...build...;
//        s.create("GameController")->add<TugOfWar::GameController>(); });
//    The shell loads it additively over "MainMenu" and makes it the active scene.
// 2. The controller (a component of the mode scene, usually <Mode>::GameController) attaches
//    its handlers when enabled and detaches them when disabled, through a ModeEvents member
//    (the events are static, so detaching is safe even while the run closes):
//        loadSceneCompleted       -> Initialize   (also raised again for a replay of the same
//                                                  mode on the live scene: rebuild from any state)
//        onClickButtonTapToPlay   -> StartGame    (only from Ready; a second tap does nothing)
//        onClickButtonRevive      -> Revive       (the player watched the revive ad)
//        onClickButtonRestartGame -> ResetGame    (the pause popup's home button)
//        onShowCheat              -> OnCheat      (only while CheatMenu::isCheat)
// 3. Initialize: stop own routines and return pooled objects and old contestants; state
//    Loading, time limit, reviveLeft = 1 when the mode offers a revive; SetClock(time,
//    withSound); build contestants (player: GetPlayerSkin(); bots: GetRandomSkin() and
//    GetUsersName(botCount)); state Ready; then GameManager::I()->LoadingCompleted() exactly
//    once (later, if the set-up finishes later). The shell shows the HUD or the mode list
//    and lifts the loading cover one second after.
// 4. Play: update the timer and call SetClock(timeLeft, withSound) each frame. A hint that
//    freezes play calls StartTutorial() and, on the player's touch, FinishTutorial().
// 5. Result: set End and report exactly one of LevelCompleted(canRevive) or
//    LevelFailed(canRevive). On a loss canRevive offers the revive ad; grant it only while
//    reviveLeft > 0 and decrement when granting. On a win the flag only feeds the end event
//    ("revive": "yes" when false). After the report the shell owns the flow.
// 6. For the driver's "state" request, implement ModeStateReporter on the controller.
//
// The fixture mode in tests/shell/support/fixture_mode.cpp follows this contract end to end and is
// the example to copy.
#include <functional>
#include <string>

#include "engine/core/json.h"
#include "engine/core/scene.h"

namespace Quorrel {

// Registers a mode scene under its table name with the next free build index (from 2;
// 0 is the boot scene, 1 the resident scene). Registering a name again replaces its builder.
void RegisterModeScene(const std::string& sceneName, eng::SceneBuilder builder);

// The four values every mode's state enumeration starts with.
enum class ModeGameState : int32_t { Loading = 0, Ready = 1, Play = 2, End = 3 };
const char* ToString(ModeGameState state);

// What the running mode shows the driver: fill "name", "gameState" (by name), "reviveLeft",
// "timeLeft" (seconds), "player" ({"alive", "position"}) and whatever decides the attempt.
class ModeStateReporter {
  public:
    virtual ~ModeStateReporter() = default;
    virtual void ReportState(eng::Json& mode) const = 0;
};

// The reporter among the active scene's components, or null.
const ModeStateReporter* FindModeStateReporter(eng::Scene* scene);

// Step 2 as one member of the controller: attach() in onEnable, detach() in onDisable.
// A copy (a template's clone) starts detached, so it never removes the original's handlers.
class ModeEvents {
  public:
    struct Handlers {
        std::function<void()> initialize, startGame, revive, resetGame, cheat;
    };
    ModeEvents() = default;
    ModeEvents(const ModeEvents&) {}
    ModeEvents& operator=(const ModeEvents&) { return *this; }

    // The cheat handler is attached only when withCheat (CheatMenu::isCheat, or true for a
    // mode that takes the cheat in every build).
    void attach(Handlers handlers, bool withCheat);
    // The contract's own handlers of a controller: Initialize, StartGame, Revive, ResetGame
    // and, where it has one, OnCheat.
    template <typename Controller> void attach(Controller& c, bool withCheat) {
        Handlers h{.initialize = [&c] { c.Initialize(); },
                   .startGame = [&c] { c.StartGame(); },
                   .revive = [&c] { c.Revive(); },
                   .resetGame = [&c] { c.ResetGame(); }};
        if constexpr (requires { c.OnCheat(); }) h.cheat = [&c] { c.OnCheat(); };
        attach(std::move(h), withCheat);
    }
    void detach();

  private:
    int ids_[5] = {0, 0, 0, 0, 0};
    bool attached_ = false;
};

} // namespace Quorrel
