#pragma once
// An arena for the fighting modes: a floor with its collider, four walls with theirs, and
// spawn points on a ring inside them (the children of "SpawnPoints", in ring order).
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Scene;
}

namespace Quorrel::kit {

struct ArenaDef {
    eng::Vec2 size{30, 30};  // m, x by z, centred on the origin
    float wallHeight = 3;    // m
    float wallThickness = 1; // m
    int spawnCount = 8;      // points on the ring
    float spawnInset = 3;    // m from the walls to the ring
    eng::Color floor = eng::Color::rgb(0xcfc6b4);
    eng::Color wall = eng::Color::rgb(0x7ec8ee);
};

struct Arena {
    eng::SceneObject* root = nullptr;
    eng::SceneObject* spawnPoints = nullptr;
};

Arena BuildArena(eng::Scene& scene, const ArenaDef& def = {});
// The spawn points' world positions, in order.
std::vector<eng::Vec3> SpawnPositions(const Arena& arena);

} // namespace Quorrel::kit
