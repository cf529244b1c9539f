#pragma once
// The glass marbles: a ball with a coloured swirl drawn into its texture under a clear glass
// shell, one template per look, each carrying its body, collider and controller (inactive,
// for the controller to clone).
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Scene;
}

namespace ShootingMarble {

inline constexpr float kMarbleRadius = 0.08f; // m
inline constexpr float kMarbleMass = 0.1f;    // kg

// Templates for one side: the player's in warm swirls, the opponent's in cool ones, a few
// looks each.
std::vector<const eng::SceneObject*> BuildMarbleTemplates(eng::Scene& scene, bool player,
                                                          float goalRestSeconds);

} // namespace ShootingMarble
