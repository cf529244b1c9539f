/*
 * Gives tests live access to a running night, with everything reached through the game
 * controller's global instance. Arena and player are looked up again at each call, so they are
 * null while there is no controller and no stale pointer is kept here. Waiting is written in
 * seconds and run as frames at 60 a second.
 */
#pragma once
// The night killing in a whole in-process run (modes/support/mode_run.h) with typed access
// to its controller, arena, fighters and props.
#include <string>

#include "gameplay/arena/arena_controller.h"
#include "modes/nightkilling/game_controller.h"
#include "modes/nightkilling/nightkilling_mode.h"
#include "modes/nightkilling/player_controller.h"
#include "modes/nightkilling/prop_weapon.h"
#include "modes/support/mode_run.h"
#include "shell/game/global_info.h"

namespace nightkilling_test {

using NightKilling::GameController;
using NightKilling::PlayerController;
using NightKilling::PropWeapon;
using Quorrel::Arena::ArenaController;

class NightRun : public testing_support::ModeRun {
  public:
    explicit NightRun(const std::string& name, uint64_t seed = 7)
        : ModeRun(name, testing_support::ModeRunDef(NightKilling::kSceneName, seed)) {}
    NightRun(const std::string& name, const testing_support::ShellRunDef& def) : ModeRun(name, def) {}

    GameController* game() const { return GameController::I(); }
    ArenaController* arena() const { return game() ? game()->arena.get() : nullptr; }
    PlayerController* player() const { return game() ? game()->player() : nullptr; }
    // Needs an arena to be present. An index past the end throws, and an opponent of another type
    // comes back as null.
    PlayerController* enemy(size_t i) const {
        return dynamic_cast<PlayerController*>(arena()->enemies.at(i).get());
    }
    size_t enemyCount() const { return arena() ? arena()->enemies.size() : 0; }
    bool popup(const char* identifier, double seconds) {
        return run.until([&] { return run.shown(identifier); }, seconds);
    }
    int wins() { return run.gm().userData.countWin(); }
    // The added half rounds to the nearest frame, so 0.55 s gives 33 frames even if the product
    // lands a hair below 33.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
};

} // namespace nightkilling_test
