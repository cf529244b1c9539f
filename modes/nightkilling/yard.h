#pragma once
// The night killing's stage: a walled yard of dark asphalt with painted court lines,
// crates and oil drums for cover, floodlights on poles in the corners (lit in the light
// phases), the spawn ring, the player's start, the running area and the prop weapons;
// with the walkable geometry its navigation mesh is built from.
#include <vector>

#include "engine/core/object.h"
#include "engine/nav/nav_geometry.h"
#include "engine/render/material.h"
#include "modes/kit/arena.h"
#include "modes/nightkilling/nightkilling_mode.h"

namespace NightKilling {

struct Yard {
    Quorrel::kit::Arena arena;
    eng::SceneObject* start = nullptr;       // the player's spawn point
    eng::SceneObject* runningArea = nullptr; // centre of the opponents' wandering box
    eng::Vec3 runningSize{0, 0, 0};          // m
    eng::SceneObject* props = nullptr;       // the prop weapons
    eng::MaterialPtr floodlightFace;         // the lamps' glowing faces
    eng::NavGeometry walkable;               // floor and obstacles, for the navigation mesh
    std::vector<eng::Vec2> cover;            // where the crates and drums stand (x, z)
};

Yard BuildYard(eng::Scene& scene, const Def& def);

} // namespace NightKilling
