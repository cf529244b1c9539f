#pragma once
// ModeController<Derived>: the contract's part of every mode controller, so that a mode
// writes only its rules. Derived is the controller itself:
//
//   class GameController : public Quorrel::ModeController<GameController> {
//     public:
//       static constexpr Quorrel::ModeTraits kTraits{.offersRevive = true,
//                                                   .clock = Quorrel::ModeClock::WithSound};
//       void SetUpAttempt();                        // required
//       Quorrel::ModePlayer ReportedPlayer() const; // required
//       void OnReady(); void OnPlay(); void OnRevive(); void OnReset(); void OnCheat();
//       void ReportMode(eng::Json& mode) const;     // each of these optional
//   };
// The hooks are public: the base finds them by name, and skips one it cannot see.
//
// The handlers, in the order an attempt meets them:
//   Initialize (loadSceneCompleted, also for a replay on the live scene, from any state):
//     stops the controller's routines; Loading; reviveLeft = 1 when the mode offers a
//     revive; SetUpAttempt() returns the last attempt's pieces, sets timeLeft and builds
//     this attempt (player: Shell().GetPlayerSkin(); bots: GetRandomSkin(), GetUsersName);
//     the clock shown; Ready; Shell().LoadingCompleted(), once; OnReady().
//   StartGame (tap to play): only from Ready: play (State value 2), OnPlay().
//   StartTutorial / FinishTutorial (a first-game hint): play frozen through the shell.
//   ReportWin / ReportLoss (the mode's rules): End, and the attempt's one result.
//   Revive (the revive ad was watched): only from End, in a mode that offers one: play
//     again, OnRevive() puts the player back; its next loss is reported again.
//   ResetGame (the pause popup's home button): stops the routines, then OnReset()
//     (default: Shell().LoadingCompleted()); the shell reloads right after.
// The controller is its scene's singleton (I(), from its enabling until it is destroyed)
// and holds the shell's events while enabled; OnCheat is attached while cheats are on (in
// every run with cheatAlways). State is ModeGameState, or the mode's own enumeration that
// starts with the same four values and has a ToString beside it.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "shell/mode/mode_contract.h"
#include "shell/mode/mode_services.h"
#include "shell/mode/shell_events.h"

namespace Quorrel {

// What the set-up and the play state hand the HUD clock.
enum class ModeClock {
    None,     // no clock: the set-up leaves it alone
    Silent,   // SetClock(timeLeft, false)
    WithSound // SetClock(timeLeft, true): the countdown voice in the last seconds
};

struct ModeTraits {
    bool offersRevive = false; // one revive per attempt
    ModeClock clock = ModeClock::None;
    bool cheatAlways = false; // OnCheat attached in every run, not only while cheats are on
};

// The player's contestant as the driver reports it.
struct ModePlayer {
    bool alive = true;
    eng::Vec3 position{0, 0, 0}; // m
};

template <typename Derived, typename State = ModeGameState>
class ModeController : public eng::ComponentOf<Derived>, public ModeControllerBase {
  public:
    static Derived* I() { return instance_.get(); }

    State gameState = as(ModeGameState::Loading);
    int reviveLeft = 0; // revives still allowed in this attempt
    float timeLeft = 0; // s on the clock

    // --- the contract's handlers
    void Initialize() {
        this->stopAllRoutines();
        FinishTutorial();
        reported_ = false;
        gameState = as(ModeGameState::Loading);
        reviveLeft = Derived::kTraits.offersRevive ? 1 : 0;
        self().SetUpAttempt();
        if constexpr (Derived::kTraits.clock != ModeClock::None) ShowClock();
        gameState = as(ModeGameState::Ready);
        Shell().LoadingCompleted();
        if constexpr (requires(Derived & d) { d.OnReady(); }) self().OnReady();
    }
    void StartGame() {
        if (gameState != as(ModeGameState::Ready)) return;
        gameState = as(ModeGameState::Play);
        if constexpr (requires(Derived & d) { d.OnPlay(); }) self().OnPlay();
    }
    void Revive() {
        if (!Derived::kTraits.offersRevive || gameState != as(ModeGameState::End)) return;
        gameState = as(ModeGameState::Play);
        reported_ = false;
        if constexpr (requires(Derived & d) { d.OnRevive(); }) self().OnRevive();
    }
    void ResetGame() {
        this->stopAllRoutines();
        if constexpr (requires(Derived & d) { d.OnReset(); })
            self().OnReset();
        else
            Shell().LoadingCompleted();
    }

    // --- for the mode's rules
    // End, and LevelCompleted(reviveLeft > 0) unless this attempt already has its result.
    void ReportWin() {
        FinishTutorial();
        gameState = as(ModeGameState::End);
        if (reported_) return;
        reported_ = true;
        Shell().LevelCompleted(reviveLeft > 0);
    }
    // End, and LevelFailed(canRevive) unless this attempt already has its result.
    void ReportLoss(bool canRevive) {
        FinishTutorial();
        gameState = as(ModeGameState::End);
        if (reported_) return;
        reported_ = true;
        Shell().LevelFailed(canRevive);
    }
    bool ResultReported() const { return reported_; }
    // Freezes play for a first-game hint through the shell (its hint shown, sound paused,
    // time scale 0), and lifts it. A result or a new set-up lifts it too.
    void StartTutorial() {
        if (tutorial_) return;
        tutorial_ = true;
        Shell().StartTutorial();
    }
    void FinishTutorial() {
        if (!tutorial_) return;
        tutorial_ = false;
        Shell().FinishTutorial();
    }
    // Offers a revive when one is left and also holds, using it up: ReportLoss(TakeRevive()).
    bool TakeRevive(bool also = true) {
        if (reviveLeft <= 0 || !also) return false;
        --reviveLeft;
        return true;
    }
    void ShowClock() const { Shell().SetClock(timeLeft, Derived::kTraits.clock == ModeClock::WithSound); }
    // The clock counts down by dt (s) and is shown; true once it reads zero.
    bool CountDown(float dt) {
        timeLeft = std::max(timeLeft - dt, 0.0f);
        ShowClock();
        return timeLeft <= 0;
    }

    // --- ModeControllerBase
    ModeGameState Phase() const final {
        const int v = static_cast<int>(gameState);
        return v <= 3 ? static_cast<ModeGameState>(v) : ModeGameState::Play;
    }
    void ForceResult(bool win, bool canRevive = false) final {
        if (win)
            ReportWin();
        else
            ReportLoss(canRevive);
    }
    void ReportState(eng::Json& mode) const final {
        mode["name"] = this->object()->scene()->name();
        mode["gameState"] = ToString(gameState);
        mode["phase"] = ToString(Phase());
        mode["timeLeft"] = timeLeft;
        mode["reviveLeft"] = reviveLeft;
        const ModePlayer p = self().ReportedPlayer();
        mode["player"] = {{"alive", p.alive}, {"position", {p.position.x, p.position.y, p.position.z}}};
        if constexpr (requires(const Derived& d) { d.ReportMode(mode); }) self().ReportMode(mode);
    }

  protected:
    static constexpr State as(ModeGameState s) { return static_cast<State>(s); }

    void onEnable() final {
        instance_ = &self();
        events_.attach(self(), Derived::kTraits.cheatAlways || ShellEvents::isCheat);
    }
    void onDisable() final { events_.detach(); }

  private:
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }

    static inline eng::Ref<Derived> instance_;
    ModeEvents events_;
    bool reported_ = false;
    bool tutorial_ = false;
};

} // namespace Quorrel
