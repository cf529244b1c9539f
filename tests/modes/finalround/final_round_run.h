#pragma once
// The final round in a whole in-process run (modes/support/mode_run.h) with typed access to
// its controller, arena and fighters, and the stick held through the driver.
#include <string>

#include "gameplay/arena/aim_math.h"
#include "modes/finalround/finalround_mode.h"
#include "modes/finalround/game_controller.h"
#include "modes/support/mode_run.h"

namespace finalround_test {

inline testing_support::ShellRunDef FinalRoundDef(uint64_t seed, const FinalRound::Def& def = {}) {
    testing_support::ShellRunDef run = testing_support::ModeRunDef(FinalRound::kSceneName, seed);
    run.sceneBuilders[FinalRound::kSceneName] = [def](eng::Scene& s) { FinalRound::BuildScene(s, def); };
    return run;
}

class FinalRoundRun : public testing_support::ModeRun {
  public:
    FinalRoundRun(const std::string& name, const testing_support::ShellRunDef& def) : ModeRun(name, def) {}
    FinalRoundRun(const std::string& name, uint64_t seed) : ModeRun(name, FinalRoundDef(seed)) {}

    FinalRound::GameController* game() const { return FinalRound::GameController::I(); }
    Quorrel::Arena::ArenaController* arena() const { return game() ? game()->arena.get() : nullptr; }
    FinalRound::PlayerController* player() const {
        return arena() ? arena()->playerController.get() : nullptr;
    }
    FinalRound::PlayerController* opponent(size_t i = 0) const {
        return arena() && i < arena()->enemies.size() ? arena()->enemies[i].get() : nullptr;
    }

    void stick(float x, float y) { run.request({{"cmd", "joystick"}, {"x", x}, {"y", y}}); }
    // The stick toward the nearest living opponent (released when none is left).
    void steerAtOpponent() {
        const FinalRound::PlayerController* target = arena()->FindNearbyEnemy(player()->Body()->position());
        const eng::Vec3 d = target ? Quorrel::Arena::SafeNormalize(Quorrel::Arena::Flat(
                                         target->Body()->position() - player()->Body()->position()))
                                   : eng::Vec3(0);
        stick(d.x, d.z);
    }
};

} // namespace finalround_test
