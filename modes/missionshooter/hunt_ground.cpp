#include "modes/missionshooter/hunt_ground.h"

#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "modes/kit/arena.h"
#include "modes/kit/stage.h"

namespace MissionShooter {

namespace {
namespace kit = Quorrel::kit;
using eng::Color;
using eng::Vec3;

const Color kSand = Color::rgb(0xf2cf86), kWall = Color::rgb(0x7ec8ee);
const Color kPaint = Color::rgb(0xfdf6e3, 0.8f);
const Color kCrate = Color::rgb(0xc7874a), kCrateBand = Color::rgb(0x8a5a2b);
constexpr float kWallHeight = 1.2f; // m: low, so the camera and the player see the guards
constexpr float kPaintWidth = 0.14f;
constexpr float kPaintHeight = 0.006f; // m above the sand
constexpr float kRingRadius = 5;       // m, the painted ring in the middle
constexpr int kRingSegments = 36;
constexpr float kCrateSize = 1.3f;
constexpr float kGuardOut = 1.8f; // m outside the walls

eng::MaterialPtr paint() {
    auto m = eng::makeMaterial(kPaint, false);
    m->fog = false;
    return m;
}

void paintGround(eng::Scene& s, eng::SceneObject* root, const Def& def) {
    const eng::MeshPtr strip = eng::meshes::box({1, 0.01f, 1});
    const eng::MaterialPtr m = paint();
    for (int i = 0; i < kRingSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kRingSegments;
        kit::Solid(s, root, "Ring", strip, m,
                   {kRingRadius * std::sin(a), kPaintHeight, kRingRadius * std::cos(a)},
                   {0, glm::degrees(a), 0}, {0.9f, 1, kPaintWidth});
    }
    // Lanes across the arena every few metres: the ground reads as it slides by.
    const float hz = def.arenaSize.y * 0.5f - 1;
    for (float x = -def.arenaSize.x * 0.5f + 3; x < def.arenaSize.x * 0.5f - 2; x += 4)
        if (std::abs(x) > kRingRadius + 0.5f)
            kit::Solid(s, root, "Lane", strip, m, {x, kPaintHeight, 0}, {0, 0, 0}, {kPaintWidth, 1, hz * 2});
}

// A ring of spawn points inside the walls, none close to where the player starts.
eng::SceneObject* buildSpawns(eng::Scene& s, eng::SceneObject* root, const Def& def) {
    eng::SceneObject* spawns = s.create("SpawnPoints", root);
    const float rx = def.arenaSize.x * 0.5f - def.spawnInset, rz = def.arenaSize.y * 0.5f - def.spawnInset;
    for (int i = 0; i < def.spawnPoints; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(def.spawnPoints);
        const Vec3 at{rx * std::sin(a), 0, rz * std::cos(a)};
        if (glm::distance(at, def.startPosition) >= def.spawnClearance)
            s.create("Spawn", spawns)->setPosition(at);
    }
    return spawns;
}

void crate(eng::Scene& s, eng::SceneObject* root, const Vec3& at) {
    eng::SceneObject* o = kit::Solid(s, root, "Crate", eng::meshes::box(Vec3(kCrateSize)), kCrate,
                                     at + Vec3(0, kCrateSize * 0.5f, 0), {0, 20, 0}, {1, 1, 1}, true);
    kit::Solid(s, o, "Band", eng::meshes::box({kCrateSize + 0.02f, 0.16f, kCrateSize + 0.02f}), kCrateBand,
               {0, 0, 0});
}
} // namespace

HuntGround BuildHuntGround(eng::Scene& s, const Def& def) {
    HuntGround ground;
    const kit::Arena arena = kit::BuildArena(s, {.size = def.arenaSize,
                                                 .wallHeight = kWallHeight,
                                                 .wallThickness = 0.6f,
                                                 .spawnCount = 0,
                                                 .floor = kSand,
                                                 .wall = kWall});
    ground.root = arena.root;
    ground.spawnPoints = buildSpawns(s, ground.root, def);
    paintGround(s, ground.root, def);
    // Crates stacked outside the walls: scenery nobody reaches.
    const float cx = def.arenaSize.x * 0.5f + 1.4f, cz = def.arenaSize.y * 0.5f - 4;
    for (const Vec3& c : {Vec3(-cx, 0, cz), Vec3(cx, 0, -cz), Vec3(cx, 0, cz - 7), Vec3(-cx, 0, -cz + 5)})
        crate(s, ground.root, c);
    // A guard at each corner and one at the middle of each long side, facing the middle.
    const float gx = def.arenaSize.x * 0.5f + kGuardOut, gz = def.arenaSize.y * 0.5f + kGuardOut;
    const kit::GuardSpot spots[] = {{{-gx, 0, gz}, {0, 0, 0}},  {{gx, 0, gz}, {0, 0, 0}},
                                    {{-gx, 0, -gz}, {0, 0, 0}}, {{gx, 0, -gz}, {0, 0, 0}},
                                    {{-gx, 0, 0}, {0, 0, 0}},   {{gx, 0, 0}, {0, 0, 0}}};
    ground.guards = kit::BuildArmedGuards(s, spots);
    return ground;
}

} // namespace MissionShooter
