#pragma once
// The hunt in a whole in-process run (modes/support/mode_run.h) with typed access to its
// controller, arena, player and runners, and the stick held through the driver.
#include <string>

#include "gameplay/arena/aim_math.h"
#include "modes/missionshooter/game_controller.h"
#include "modes/missionshooter/missionshooter_mode.h"
#include "modes/support/mode_run.h"

namespace missionshooter_test {

inline testing_support::ShellRunDef HuntDef(uint64_t seed, const MissionShooter::Def& def = {}) {
    testing_support::ShellRunDef run = testing_support::ModeRunDef(MissionShooter::kSceneName, seed);
    run.sceneBuilders[MissionShooter::kSceneName] = [def](eng::Scene& s) {
        MissionShooter::BuildScene(s, def);
    };
    return run;
}

class HuntRun : public testing_support::ModeRun {
  public:
    HuntRun(const std::string& name, const testing_support::ShellRunDef& def) : ModeRun(name, def) {}
    HuntRun(const std::string& name, uint64_t seed, const MissionShooter::Def& def = {})
        : ModeRun(name, HuntDef(seed, def)) {}

    MissionShooter::GameController* game() const { return MissionShooter::GameController::I(); }
    Quorrel::Arena::ArenaController* arena() const { return game() ? game()->arena.get() : nullptr; }
    MissionShooter::PlayerController* player() const { return game() ? game()->player() : nullptr; }
    MissionShooter::PlayerController* runner(size_t i = 0) const {
        return game() ? game()->runner(i) : nullptr;
    }
    int shots() const { return game()->sounds->PlayCount("gun"); }

    void stick(float x, float y) { run.request({{"cmd", "joystick"}, {"x", x}, {"y", y}}); }
    // The stick toward the nearest living runner (released when none is left).
    void steerAtRunner() {
        const Quorrel::Arena::Fighter* target = arena()->FindNearbyEnemy(player()->Body()->position());
        const eng::Vec3 d = target ? Quorrel::Arena::SafeNormalize(Quorrel::Arena::Flat(
                                         target->Body()->position() - player()->Body()->position()))
                                   : eng::Vec3(0);
        stick(d.x, d.z);
    }
    // Puts a runner at a ground point headed for another (it keeps running there).
    static void placeRunner(MissionShooter::PlayerController& r, const eng::Vec3& at,
                            const eng::Vec3& heading) {
        r.Body()->setPosition(at);
        r.targetPosition = heading;
    }
};

} // namespace missionshooter_test
