#pragma once
// The prop weapons of the night: a bat, a pipe, a plank and a club, low-poly models along
// +y with the grip at the origin, each a loose rigid body with its collider and mass, held
// in a fighter's prop muscle once picked up (prop_weapon.h).
#include <string>

#include "engine/core/object.h"

namespace eng {
class Scene;
}

namespace NightKilling {

inline constexpr int kPropLayer = 10;        // loose and held weapons
inline constexpr int kFighterBodyLayer = 11; // the fighters' walking capsules
inline constexpr int kRagdollLayer = 9;      // the puppets' muscles
inline constexpr int kPickUpLayer = 12;      // the weapons' pick-up volumes: they meet muscles only

enum class PropKind { Bat, Pipe, Plank, Club };

const char* ToString(PropKind kind);

// A prop lying on the floor at (x, z), turned by yaw degrees, under parent.
eng::SceneObject* BuildProp(eng::Scene& scene, eng::SceneObject* parent, PropKind kind, const eng::Vec2& at,
                            float yaw);

} // namespace NightKilling
