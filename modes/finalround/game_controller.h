#pragma once
// The final round's match: the arena (gameplay/arena) places the player's fighter and the
// opponents and settles the duel; this controller owns the phase and the clock, shoots
// the player with the guards when the clock runs out, keeps the rain over the camera, and
// tells the shell the result a second after the duel is decided.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "gameplay/arena/arena_controller.h"
#include "modes/finalround/arena_names.h"
#include "modes/kit/arena_mode.h"
#include "modes/kit/armed_guards.h"
#include "modes/kit/mode_sounds.h"
#include "shell/mode/mode_controller.h"

namespace FinalRound {

class GameController : public Quorrel::ModeController<GameController>, public Quorrel::Arena::ArenaMode {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.clock = Quorrel::ModeClock::WithSound};

    // --- authored
    float gameDuration = 40; // s
    eng::Ref<Quorrel::Arena::ArenaController> arena;
    eng::Ref<Quorrel::kit::ArmedGuards> guards;
    eng::Ref<Quorrel::kit::ModeSounds> sounds;
    eng::Ref<eng::SceneObject> rain;
    eng::Vec3 rainOffset{0, 0, 6}; // m from the camera, on the ground plane

    // --- the contract's hooks
    void SetUpAttempt(); // the clock full, the guards' shots recalled, the fighters placed
    Quorrel::ModePlayer ReportedPlayer() const;
    void ReportMode(eng::Json& mode) const; // every fighter, the kills

    // --- the arena's questions
    Quorrel::Arena::FighterLook LookOf(PlayerType type, int index) override {
        return looks_.LookOf(type, index);
    }
    Quorrel::ModeGameState ArenaPhase() const override { return Phase(); }
    void ArenaEnded() override { gameState = Quorrel::ModeGameState::End; }
    void ArenaWon() override { ReportWin(); }
    void ArenaLost() override { ReportLoss(false); }
    void ArenaKill(PlayerController& fighter) override;
    void ArenaSound(std::string_view name, const eng::Vec3& at, float pitch, float volume) override;

  protected:
    void onUpdate(float dt) override;

  private:
    void FollowCamera();

    Quorrel::kit::ArenaLooks looks_; // this attempt's bib numbers and opponents' names
};

} // namespace FinalRound
