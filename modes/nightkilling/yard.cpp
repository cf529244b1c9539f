/*
 * Builds the yard from the mode's sizes and two fixed tables, one for cover and one for weapons.
 * Each piece of cover is made three times over: as visible solids, as a box collider, and as a box
 * in the walkable geometry, and the three have to agree or fighters would path into things they
 * cannot pass. The finished Yard returns the objects, the lamp material, the geometry and the
 * cover positions that the scene builder passes on. Positions in the tables are x and z in metres,
 * with the yard's centre at zero.
 */
#include "modes/nightkilling/yard.h"

#include <cmath>

#include "engine/core/scene.h"
#include "modes/kit/stage.h"
#include "modes/nightkilling/props.h"

namespace NightKilling {

namespace {
namespace kit = Quorrel::kit;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

const Color kGround = Color::rgb(0x1b2130); // the waste ground around the yard
const Color kAsphalt = Color::rgb(0x4a5162), kWall = Color::rgb(0x5b6478), kPaint = Color::rgb(0xe9dd9a);
const Color kCrate = Color::rgb(0x9a6b3f), kCrateEdge = Color::rgb(0x6b4524);
const Color kDrum = Color::rgb(0x2f6f8f), kDrumRim = Color::rgb(0x1f4a60);
const Color kPole = Color::rgb(0x30343d), kLampHousing = Color::rgb(0x22252c);
const Color kLampGlow = Color::rgb(0xfff2c4);

constexpr float kWallHeight = 2.4f, kWallThickness = 0.6f;
// A line is 0.004 m thick and centred 0.006 m up, so it spans 0.004 to 0.008 m and does not
// flicker against the asphalt.
constexpr float kLineWidth = 0.14f, kLineLift = 0.006f; // m
constexpr float kCircleRadius = 3.6f;                   // m, the painted centre circle
constexpr int kCircleSegments = 36;
constexpr float kCrateSize = 1.3f;                       // m
constexpr float kDrumRadius = 0.45f, kDrumHeight = 1.1f; // m
constexpr float kPoleHeight = 4.2f;                      // m
constexpr float kPoleOut = 1.2f;                         // m beyond the walls' corner
constexpr float kGroundSize = 140;                       // m
constexpr float kRunningInset = 2.5f;                    // m from the walls

// The stack count also chooses the builder. The yaw turns crates only; a drum ignores it.
struct Cover {
    Vec2 at;
    int stack; // crates high (0: an oil drum)
    float yaw;
};
// Cover in rough symmetry, off the middle (open for the brawl) and off the spawn ring.
constexpr Cover kCover[] = {{{-4.2f, 5.4f}, 2, 12},   {{4.4f, -5.2f}, 2, -8}, {{5.0f, 4.2f}, 1, 30},
                            {{-4.8f, -4.6f}, 1, -20}, {{-8.4f, 3.0f}, 0, 0},  {{8.4f, -3.2f}, 0, 0},
                            {{2.6f, 10.8f}, 0, 0},    {{-2.8f, -10.8f}, 0, 0}};

// Where one weapon lies at the start; its height comes from the model's radius in BuildProp.
struct PropSpot {
    PropKind kind;
    Vec2 at;
    float yaw;
};
// Seven weapons for five fighters: everyone can arm, and the spares are worth a run.
constexpr PropSpot kProps[] = {{PropKind::Bat, {-2.4f, 2.6f}, 30},    {PropKind::Pipe, {2.8f, -2.2f}, -50},
                               {PropKind::Plank, {-3.6f, -3.4f}, 80}, {PropKind::Club, {3.4f, 3.8f}, 10},
                               {PropKind::Bat, {7.6f, 3.2f}, -20},    {PropKind::Pipe, {-7.4f, -2.8f}, 60},
                               {PropKind::Club, {0.4f, -7.6f}, 95}};

// Before the yaw is applied, size.x runs along x and size.y along z.
void paintLine(eng::Scene& s, eng::SceneObject* parent, const Vec3& at, const Vec2& size, float yaw) {
    kit::Solid(s, parent, "Line", eng::meshes::box({size.x, 0.004f, size.y}), kPaint,
               at + Vec3(0, kLineLift, 0), {0, yaw, 0});
}

void paintCourt(eng::Scene& s, eng::SceneObject* parent, const Def& def) {
    eng::SceneObject* court = s.create("Court", parent);
    // The border runs 1.2 m inside the yard's edge: a yard 24 m wide would give hx = 10.8.
    const float hx = def.yardSize.x * 0.5f - 1.2f, hz = def.yardSize.y * 0.5f - 1.2f;
    // The halfway line; the four after it are the border.
    paintLine(s, court, {0, 0, 0}, {hx * 2, kLineWidth}, 0);
    paintLine(s, court, {0, 0, hz}, {hx * 2, kLineWidth}, 0);
    paintLine(s, court, {0, 0, -hz}, {hx * 2, kLineWidth}, 0);
    paintLine(s, court, {hx, 0, 0}, {kLineWidth, hz * 2}, 0);
    paintLine(s, court, {-hx, 0, 0}, {kLineWidth, hz * 2}, 0);
    // With 36 segments a step is 10 degrees, and the chord is 2 * 3.6 * sin(5 degrees) = 0.628 m,
    // plus 0.02 m.
    const float step = 2 * glm::pi<float>() / kCircleSegments;
    const float chord = 2 * kCircleRadius * std::sin(step * 0.5f) + 0.02f;
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a = step * (static_cast<float>(i) + 0.5f);
        paintLine(s, court, {kCircleRadius * std::sin(a), 0, kCircleRadius * std::cos(a)},
                  {chord, kLineWidth}, glm::degrees(a) + 90);
    }
}

// The parent object stands on the floor at the stack's place and carries its yaw, so the crates
// inside it need only a height and a twist.
void addCrate(eng::Scene& s, eng::SceneObject* parent, const Cover& c, Yard& yard) {
    eng::SceneObject* o = s.create("Crates", parent);
    o->setPosition({c.at.x, 0, c.at.y});
    o->setEuler({0, c.yaw, 0});
    const float h = kCrateSize * static_cast<float>(c.stack);
    for (int i = 0; i < c.stack; ++i) {
        // Centre of crate i: 0.65 m for the first and 1.95 m for the second.
        const float y = kCrateSize * (static_cast<float>(i) + 0.5f);
        // Each crate is turned 17 degrees further than the one below. The twist is for the eye:
        // the collider and the navigation box keep to the stack's own yaw.
        kit::Solid(s, o, "Crate", eng::meshes::box(Vec3(kCrateSize)), kCrate, {0, y, 0}, {0, i * 17.0f, 0},
                   {1, 1, 1}, true);
        // Slightly wider than the crate, so the band shows 0.01 m proud of its sides instead of
        // sharing their surface.
        kit::Solid(s, o, "Band", eng::meshes::box({kCrateSize + 0.02f, 0.12f, kCrateSize + 0.02f}),
                   kCrateEdge, {0, y, 0}, {0, i * 17.0f, 0});
    }
    // One collider covers the whole stack. It is placed in the parent's space, which gives it the
    // stack's yaw, and raised by half its height to stand on the floor.
    eng::SceneObject* col = kit::BoxWall(s, o, "CrateCollider", {kCrateSize, h, kCrateSize}, {0, 0, 0});
    col->setLocalPosition({0, h * 0.5f, 0});
    col->setLocalEuler({0, 0, 0});
    // The geometry has no parent to inherit from, so it gets the full position and yaw, and half
    // sizes where the collider takes whole ones.
    yard.walkable.addBox({c.at.x, h * 0.5f, c.at.y}, eng::eulerDegrees({0, c.yaw, 0}),
                         {kCrateSize * 0.5f, h * 0.5f, kCrateSize * 0.5f});
}

void addDrum(eng::Scene& s, eng::SceneObject* parent, const Cover& c, Yard& yard) {
    eng::SceneObject* o = s.create("Drum", parent);
    o->setPosition({c.at.x, 0, c.at.y});
    kit::Solid(s, o, "Body", eng::meshes::cylinder(kDrumRadius, kDrumHeight, 14), kDrum,
               {0, kDrumHeight * 0.5f, 0}, {0, 0, 0}, {1, 1, 1}, true);
    for (float y : {0.3f, 0.8f})
        kit::Solid(s, o, "Rim", eng::meshes::cylinder(kDrumRadius + 0.02f, 0.05f, 14), kDrumRim, {0, y, 0});
    // A square stands in for the round drum. At 1.8 radii, 0.81 m, it is a little narrower than
    // the 0.9 m drum, so its corners stick out less.
    eng::SceneObject* col =
        kit::BoxWall(s, o, "DrumCollider", {kDrumRadius * 1.8f, kDrumHeight, kDrumRadius * 1.8f}, {0, 0, 0});
    col->setLocalPosition({0, kDrumHeight * 0.5f, 0});
    // The navigation box takes the full radius, so paths are planned round the whole drum.
    yard.walkable.addBox({c.at.x, kDrumHeight * 0.5f, c.at.y}, eng::Quat(1, 0, 0, 0),
                         {kDrumRadius, kDrumHeight * 0.5f, kDrumRadius});
}

// A pole in a corner with a lamp head leaning over the yard; the lamp's face glows while
// the floodlights are on.
void addFloodlight(eng::Scene& s, eng::SceneObject* parent, const Vec3& at, const eng::MaterialPtr& face) {
    eng::SceneObject* o = s.create("Floodlight", parent);
    o->setPosition(at);
    // The target is at the pole's own height, so the object only turns about the vertical and the
    // pole stays upright.
    o->lookAt({0, at.y, 0});
    kit::Solid(s, o, "Pole", eng::meshes::cylinder(0.12f, kPoleHeight, 8), kPole, {0, kPoleHeight * 0.5f, 0});
    kit::Solid(s, o, "Housing", eng::meshes::box({0.9f, 0.4f, 0.3f}), kLampHousing, {0, kPoleHeight, 0.2f},
               {-25, 0, 0});
    kit::Solid(s, o, "Lamp", eng::meshes::box({0.8f, 0.28f, 0.05f}), face, {0, kPoleHeight - 0.06f, 0.35f},
               {-25, 0, 0});
}
} // namespace

// Everything but the weapons hangs under the arena's root. The Def supplies the yard's size, and
// the walls, court, poles and running area all follow from it.
Yard BuildYard(eng::Scene& s, const Def& def) {
    Yard yard;
    yard.arena = kit::BuildArena(s, {.size = def.yardSize,
                                     .wallHeight = kWallHeight,
                                     .wallThickness = kWallThickness,
                                     .spawnCount = 8,
                                     .spawnInset = 3,
                                     .floor = kAsphalt,
                                     .wall = kWall});
    eng::SceneObject* root = yard.arena.root;
    // Lies 0.03 m below the asphalt so that the two surfaces do not fight where they overlap.
    kit::Solid(s, root, "Ground", eng::meshes::plane(eng::Vec2(kGroundSize), 1), kGround, {0, -0.03f, 0});
    // Takes half sizes, so the walkable floor ends at the yard's edge; the ground outside is never
    // added.
    yard.walkable.addPlane({0, 0, 0}, eng::Quat(1, 0, 0, 0), def.yardSize * 0.5f);
    paintCourt(s, root, def);
    for (const Cover& c : kCover) {
        c.stack > 0 ? addCrate(s, root, c, yard) : addDrum(s, root, c, yard);
        // Crates and drums alike, in the table's order.
        yard.cover.push_back(c.at);
    }

    // Made once and given to all four lamps, and kept in the Yard so that they can be changed
    // together later.
    yard.floodlightFace = eng::makeMaterial(kLampGlow, false);
    // The poles stand outside the walls: a 24 m side puts them at 12 + 0.6 + 1.2 = 13.8 m from the
    // middle.
    const float cx = def.yardSize.x * 0.5f + kWallThickness + kPoleOut;
    const float cz = def.yardSize.y * 0.5f + kWallThickness + kPoleOut;
    for (const Vec3& corner : {Vec3(cx, 0, cz), Vec3(-cx, 0, cz), Vec3(cx, 0, -cz), Vec3(-cx, 0, -cz)})
        addFloodlight(s, root, corner, yard.floodlightFace);

    // Neither marker is moved after it is created, so both sit at the root's origin.
    yard.start = s.create("StartPosition", root);
    yard.runningArea = s.create("EnemyRunningArea", root);
    // The inset comes off both sides, so a 24 m side leaves 19 m. The height is zero because
    // wandering points lie on the floor.
    yard.runningSize = {def.yardSize.x - 2 * kRunningInset, 0, def.yardSize.y - 2 * kRunningInset};

    // Has no parent, unlike the rest of the yard, so the weapons form a group of their own.
    yard.props = s.create("Props");
    for (const PropSpot& p : kProps)
        BuildProp(s, yard.props, p.kind, p.at, p.yaw);
    return yard;
}

} // namespace NightKilling
