#pragma once
// The game's modes, one entry each: a mode's Register() (modes/<mode>/<mode>_mode.h) adds
// its entry here, which also registers its scene with the shell. Tools and tests go over
// the list: the contract test plays every entry, the soak tool drives each with its random
// player.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/mode_name.h"
#include "engine/core/scene.h"
#include "modes/kit/random_player.h"

namespace Quorrel::kit {

struct ModeEntry {
    std::string scene; // the scene name its table row gives
    ModeName mode = ModeName::RedLightGreenLight;
    eng::SceneBuilder build;
    std::function<std::unique_ptr<RandomPlayer>(uint64_t seed)> randomPlayer;
};

// Adds the entry (replacing one of the same scene) and registers its scene.
void RegisterMode(ModeEntry entry);
// A mode's Register() in one call: its scene built with the default Def.
template <typename Def>
void RegisterMode(std::string scene, ModeName mode, void (*build)(eng::Scene&, const Def&),
                  std::unique_ptr<RandomPlayer> (*randomPlayer)(uint64_t seed)) {
    RegisterMode({.scene = std::move(scene),
                  .mode = mode,
                  .build = [build](eng::Scene& s) { build(s, Def{}); },
                  .randomPlayer = randomPlayer});
}
// Every registered mode, in registration order.
const std::vector<ModeEntry>& RegisteredModes();
// The entry of that scene, or null.
const ModeEntry* FindMode(const std::string& scene);

} // namespace Quorrel::kit
