#pragma once
// The hunt's match: the arena (gameplay/arena) places the player's fighter and the runners
// and counts the kills; this controller owns the phase and the clock, shows the steering
// hint on the mode's first play (the player record marks the mode played), lets the guards
// shoot the player when the clock runs out, and has the player cheer over the last kill.
#include <string>

#include "engine/core/object.h"
#include "gameplay/arena/arena_controller.h"
#include "modes/kit/arena_mode.h"
#include "modes/kit/armed_guards.h"
#include "modes/kit/mode_sounds.h"
#include "modes/missionshooter/player_controller.h"
#include "shell/mode/mode_controller.h"

namespace MissionShooter {

class GameController : public Quorrel::ModeController<GameController>, public Quorrel::Arena::ArenaMode {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.clock = Quorrel::ModeClock::WithSound};

    // --- authored
    float gameDuration = 40; // s
    eng::Ref<Quorrel::Arena::ArenaController> arena;
    eng::Ref<Quorrel::kit::ArmedGuards> guards;
    eng::Ref<Quorrel::kit::ModeSounds> sounds;
    eng::Ref<eng::SceneObject> tutorial; // the steering hint

    // --- the contract's hooks
    void SetUpAttempt(); // the clock full, the hint hidden, the guards' shots recalled, the fighters placed
    void OnPlay();       // the first play of the mode shows the hint and marks the mode played
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const; // the player's aim, every runner, the kills, the hint

    PlayerController* player() const;
    PlayerController* runner(size_t i) const;
    bool tutorialShown() const;

    // --- the arena's questions
    Quorrel::Arena::FighterLook LookOf(PlayerType type, int index) override {
        return looks_.LookOf(type, index);
    }
    Quorrel::ModeGameState ArenaPhase() const override { return Phase(); }
    void ArenaEnded() override;
    void ArenaWon() override { ReportWin(); }
    void ArenaLost() override { ReportLoss(false); }
    void ArenaKill(Quorrel::Arena::Fighter& fighter) override;
    void ArenaSound(std::string_view name, const eng::Vec3& at, float pitch, float volume) override;

  protected:
    void onUpdate(float dt) override;

  private:
    void HideTutorial();

    Quorrel::kit::ArenaLooks looks_; // this attempt's bib numbers and runners' names
};

} // namespace MissionShooter
