/*
 * Builds the duel's standing scenery in one pass. BuildCourt has the kit raise the floor and
 * walls, hangs the lines, puddles and floodlights under the arena's root, then places the guards
 * from the same corners as the lamps. Positions are worked out from def.courtSize around the
 * origin, so a resized court keeps its outline inside the walls and its lamps outside them.
 */
#include "modes/finalround/court.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "modes/kit/arena.h"
#include "modes/kit/stage.h"

namespace FinalRound {

namespace {
namespace kit = Quorrel::kit;
using eng::Color;
using eng::Vec3;

// The court's authored look.
const Color kAsphalt = Color::rgb(0x4a5468);
const Color kWall = Color::rgb(0x59606e);
const Color kLine = Color::rgb(0xe9edf2, 0.85f);
const Color kPuddle = Color::rgb(0x8fb4dc, 0.28f);
const Color kPole = Color::rgb(0x2a2e36);
const Color kLamp = Color::rgb(0xfff4d0);
constexpr float kWallHeight = 1.4f; // m: low, so the camera sees over it
constexpr float kLineWidth = 0.12f; // m
constexpr float kPoleHeight = 7;    // m
constexpr int kPuddles = 9;
constexpr uint64_t kPuddleLayout = 31; // where the puddles lie (the look, not the game's random)

// Fog is off as well, so paint, water and lamps keep their colour at any distance. Each call makes
// a new material, which lets a floodlight set its own glow without touching the rest.
eng::MaterialPtr unlit(const Color& c) {
    auto m = eng::makeMaterial(c, false);
    m->fog = false;
    return m;
}

void paintLines(eng::Scene& s, eng::SceneObject* root, const Def& def) {
    // The outline runs 1 m inside the court's edge: 22 by 26 gives hx 10 and hz 12, a 20 by 24
    // rectangle.
    const float hx = def.courtSize.x * 0.5f - 1, hz = def.courtSize.y * 0.5f - 1;
    const eng::MeshPtr strip = eng::meshes::box({1, 0.01f, 1});
    const eng::MaterialPtr paint = unlit(kLine);
    const struct {
        Vec3 at, size;
    } lines[] = {{{0, 0.006f, hz}, {hx * 2, 1, kLineWidth}},
                 {{0, 0.006f, -hz}, {hx * 2, 1, kLineWidth}},
                 {{hx, 0.006f, 0}, {kLineWidth, 1, hz * 2}},
                 {{-hx, 0.006f, 0}, {kLineWidth, 1, hz * 2}},
                 {{0, 0.006f, 0}, {hx * 2, 1, kLineWidth}}};
    for (const auto& l : lines)
        kit::Solid(s, root, "Line", strip, paint, l.at, {0, 0, 0}, l.size);
    // The centre circle, as a thin ring of short strips.
    constexpr int kSegments = 28;
    constexpr float kRadius = 3;
    // A step is 2 * pi * 3 / 28, about 0.67 m, so strips 0.7 m long overlap a little and leave no
    // gaps. Turning each by its own angle lays it along the circle.
    for (int i = 0; i < kSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
        kit::Solid(s, root, "Circle", strip, paint, {kRadius * std::sin(a), 0.006f, kRadius * std::cos(a)},
                   {0, glm::degrees(a), 0}, {0.7f, 1, kLineWidth});
    }
}

void puddles(eng::Scene& s, eng::SceneObject* root, const Def& def) {
    eng::Random layout(kPuddleLayout);
    const eng::MaterialPtr water = unlit(kPuddle);
    const eng::MeshPtr disc = eng::meshes::cylinder(0.5f, 0.005f, 20);
    for (int i = 0; i < kPuddles; ++i) {
        // Centres stay within 40% of the size each way: on 22 m that is 8.8, and the widest puddle
        // adds 1.6, so it ends 0.6 m short of the edge.
        const Vec3 at{layout.range(-def.courtSize.x * 0.4f, def.courtSize.x * 0.4f), 0.008f,
                      layout.range(-def.courtSize.y * 0.4f, def.courtSize.y * 0.4f)};
        // Draws come in a set order: x, z, width, depth, turn. One added or moved here shifts the
        // puddles after it.
        const float w = layout.range(1.2f, 3.2f), d = layout.range(0.8f, 2.0f);
        kit::Solid(s, root, "Puddle", disc, water, at, {0, layout.range(0.0f, 180.0f), 0}, {w, 1, d});
    }
}

// A floodlight: a pole and its glowing lamp head.
void floodlight(eng::Scene& s, eng::SceneObject* root, const Vec3& at) {
    eng::SceneObject* o = s.create("Floodlight", root);
    o->setPosition(at);
    kit::Solid(s, o, "Pole", eng::meshes::cylinder(0.12f, kPoleHeight, 8), kPole, {0, kPoleHeight * 0.5f, 0},
               {0, 0, 0}, {1, 1, 1}, true);
    auto lamp = unlit(kLamp);
    lamp->emissive = kLamp;
    kit::Solid(s, o, "Lamp", eng::meshes::box({0.9f, 0.45f, 0.5f}), lamp, {0, kPoleHeight, 0});
}
} // namespace

Court BuildCourt(eng::Scene& s, const Def& def) {
    Court court;
    const kit::Arena arena = kit::BuildArena(s, {.size = def.courtSize,
                                                 .wallHeight = kWallHeight,
                                                 .wallThickness = 0.6f,
                                                 .spawnCount = 0,
                                                 .floor = kAsphalt,
                                                 .wall = kWall});
    court.root = arena.root;
    paintLines(s, court.root, def);
    puddles(s, court.root, def);
    // 1.6 m past the edge puts the poles outside the 0.6 m walls: 22 by 26 gives 12.6 and 14.6.
    const float cx = def.courtSize.x * 0.5f + 1.6f, cz = def.courtSize.y * 0.5f + 1.6f;
    const Vec3 corners[] = {{-cx, 0, cz}, {cx, 0, cz}, {-cx, 0, -cz}, {cx, 0, -cz}};
    for (const Vec3& c : corners)
        floodlight(s, court.root, c);
    // A guard beside each floodlight, facing the court.
    kit::GuardSpot spots[4];
    // Both offsets point inward: the corner at 12.6, 14.6 puts its guard at 12.4, 13.2, still
    // beyond the court's edge.
    for (int i = 0; i < 4; ++i)
        spots[i] = {corners[i] + Vec3(corners[i].x > 0 ? -0.2f : 0.2f, 0, corners[i].z > 0 ? -1.4f : 1.4f),
                    {0, 0, 0}};
    court.guards = kit::BuildArmedGuards(s, spots);
    return court;
}

} // namespace FinalRound
