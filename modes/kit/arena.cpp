/*
 * Builds a rectangular arena centred on the origin, its visible meshes and its colliders as
 * separate objects of matching size, then a ring of spawn points. SpawnPositions reads the ring
 * back from the children of spawnPoints, so their creation order is the spawn order.
 */
#include "modes/kit/arena.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "modes/kit/stage.h"

namespace Quorrel::kit {

Arena BuildArena(eng::Scene& s, const ArenaDef& def) {
    Arena arena;
    arena.root = s.create("Arena");
    Solid(s, arena.root, "Floor", eng::meshes::plane(def.size, 1), def.floor, {0, 0, 0});
    // A box 1 m thick centred at -0.5, so its top lies level with the floor at y = 0.
    BoxWall(s, arena.root, "FloorCollider", {def.size.x, 1, def.size.y}, {0, -0.5f, 0});
    const float t = def.wallThickness, h = def.wallHeight;
    // Wall centres sit half a thickness outside the floor: size 30 and thickness 1 give 15.5,
    // which leaves the inner face at 15. The two walls along x are 32 long and so close the
    // corners.
    const float hx = def.size.x * 0.5f + t * 0.5f, hz = def.size.y * 0.5f + t * 0.5f;
    const struct {
        eng::Vec3 size, at;
    } walls[] = {{{def.size.x + 2 * t, h, t}, {0, h * 0.5f, hz}},
                 {{def.size.x + 2 * t, h, t}, {0, h * 0.5f, -hz}},
                 {{t, h, def.size.y}, {hx, h * 0.5f, 0}},
                 {{t, h, def.size.y}, {-hx, h * 0.5f, 0}}};
    for (const auto& w : walls) {
        Solid(s, arena.root, "Wall", eng::meshes::box(w.size), def.wall, w.at, {0, 0, 0}, {1, 1, 1}, true);
        BoxWall(s, arena.root, "WallCollider", w.size, w.at);
    }
    arena.spawnPoints = s.create("SpawnPoints", arena.root);
    // An inset larger than half the floor would turn the ring inside out; it shrinks to the centre
    // line instead.
    const float rx = std::max(0.0f, def.size.x * 0.5f - def.spawnInset);
    const float rz = std::max(0.0f, def.size.y * 0.5f - def.spawnInset);
    for (int i = 0; i < def.spawnCount; ++i) {
        // Point 0 lies toward +z and the ring runs toward +x: with 8 points and radius 12, point 2
        // is at (12, 0, 0).
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(def.spawnCount, 1));
        s.create("Spawn", arena.spawnPoints)->setPosition({rx * std::sin(a), 0, rz * std::cos(a)});
    }
    return arena;
}

std::vector<eng::Vec3> SpawnPositions(const Arena& arena) {
    std::vector<eng::Vec3> out;
    if (!arena.spawnPoints) return out;
    for (size_t i = 0; i < arena.spawnPoints->childCount(); ++i)
        out.push_back(arena.spawnPoints->child(i)->position());
    return out;
}

} // namespace Quorrel::kit
