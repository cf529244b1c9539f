#pragma once
// The mode contract: how a mode plugs into the shell without knowing it. A mode registers
// its scene under the name its table row gives; the shell loads it over the resident scene,
// raises the events of shell_events.h and waits for the mode to call back through
// Shell() (mode_services.h). ModeController (mode_controller.h) does the contract's part
// of every handler; modes/README.md is the walk-through.
#include <functional>
#include <string>

#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace Quorrel {

// Registers a mode scene under its table name with the next free build index (from 2;
// 0 is the boot scene, 1 the resident scene). Registering a name again replaces its builder.
void RegisterModeScene(const std::string& sceneName, eng::SceneBuilder builder);

// The four values every mode's state enumeration starts with; a mode's own further states
// (from 4 on) are kinds of play.
enum class ModeGameState : int32_t { Loading = 0, Ready = 1, Play = 2, End = 3 };
const char* ToString(ModeGameState state);

// What the driver, the cheat menu and tests may ask of the running mode without its type.
class ModeControllerBase {
  public:
    virtual ~ModeControllerBase() = default;
    // The driver's "mode" state: "name", "gameState" (the mode's own name for it), "phase"
    // (the four common names), "timeLeft" (s), "reviveLeft", "player" ({"alive",
    // "position"}) and whatever else decides the attempt.
    virtual void ReportState(eng::Json& mode) const = 0;
    virtual ModeGameState Phase() const = 0;
    // Ends the attempt now with that result (the cheat menu's forced win and loss). A result
    // already reported in this attempt is not reported again.
    virtual void ForceResult(bool win, bool canRevive = false) = 0;
};

// The controller among the scene's components (active or not), or null.
ModeControllerBase* FindModeController(eng::Scene* scene);

// A controller's hold on the shell's events: attach() when enabled, detach() when disabled
// (ModeController does both). A copy (a template's clone) starts detached, so it never
// removes the original's handlers.
class ModeEvents {
  public:
    struct Handlers {
        std::function<void()> initialize, startGame, revive, resetGame, cheat;
    };
    ModeEvents() = default;
    ModeEvents(const ModeEvents&) {}
    ModeEvents& operator=(const ModeEvents&) { return *this; }

    // The cheat handler is attached only when withCheat.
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
