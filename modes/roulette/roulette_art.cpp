/*
 * Builds the revolver and the room out of primitive shapes merged into a few meshes. The helper
 * add places, sizes and tints one primitive inside a mesh, and meshObject puts a finished mesh
 * into the scene. BuildRevolver hangs the cylinder under the crane and the crane under the root,
 * so that swinging the crane carries the cylinder and its bullets along. HeldRevolverMesh merges
 * the same frame and cylinder into one rigid mesh, so a change to either shape shows in both
 * revolvers.
 */
#include "modes/roulette/roulette_art.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/render/material.h"

namespace RussianRoulette {

namespace {

using eng::Color;
using eng::Mesh;
using eng::SceneObject;
using eng::Vec3;
namespace meshes = eng::meshes;

// Scales the primitive first, then turns it, then moves it, so size is measured along the
// primitive's own axes. For a rod laid along z by kAlongZ, the second number of size is therefore
// its length along the barrel.
void add(Mesh& m, const eng::MeshPtr& part, const Vec3& at, const Vec3& size, const Color& c,
         const Vec3& euler = {0, 0, 0}) {
    m.append(*part, eng::trs(at, eng::eulerDegrees(euler), size), &c);
}

// The material is plain white so that the colours stored in the mesh by add show unchanged. A null
// parent leaves the object at the scene root.
SceneObject* meshObject(eng::Scene& s, SceneObject* parent, const std::string& name, eng::MeshPtr mesh,
                        const Vec3& at, bool shadow = false) {
    SceneObject* o = s.create(name, parent);
    o->setLocalPosition(at);
    o->add<eng::MeshRenderer>(std::move(mesh), eng::makeMaterial({1, 1, 1, 1}))->castShadow = shadow;
    return o;
}

// Revolver sizes (metres): the cylinder's axis sits kCylinderY above the frame's origin,
// the crane's hinge kCraneDrop below that axis.
constexpr float kCylinderY = 0.012f, kCraneDrop = 0.03f;
constexpr float kCylinderRadius = 0.028f, kCylinderLength = 0.046f, kChamberOffset = 0.017f;
constexpr Vec3 kAlongZ{90, 0, 0}; // turns a y-axis primitive onto z

// The frame, barrel, hammer, trigger and grip, with the cylinder's window left open.
void addFrame(Mesh& m) {
    const auto box = meshes::box();
    const auto rod = meshes::cylinder(1, 1, 12);
    // This rear block ends at z = -0.023 and the front block begins at 0.024, so the cylinder,
    // 0.046 long and centred on z = 0, just fits between them. The strap above has its underside
    // at y = 0.04, which is the cylinder's axis at 0.012 plus its radius of 0.028. Changing the
    // cylinder's size means moving these blocks too.
    add(m, box, {0, 0.004f, -0.041f}, {0.03f, 0.062f, 0.036f}, Palette::steel);
    add(m, box, {0, 0.046f, 0.0f}, {0.022f, 0.012f, 0.09f}, Palette::steel);
    add(m, box, {0, 0.012f, 0.034f}, {0.026f, 0.046f, 0.02f}, Palette::steel);
    add(m, rod, {0, 0.026f, 0.118f}, {0.0115f, 0.155f, 0.0115f}, Palette::steel, kAlongZ);
    // The dark muzzle disc begins at z = 0.1955, exactly where the barrel ends, so it is not
    // buried inside the steel.
    add(m, rod, {0, 0.026f, 0.1965f}, {0.006f, 0.002f, 0.006f}, Palette::bore, kAlongZ);
    add(m, box, {0, 0.007f, 0.1f}, {0.018f, 0.02f, 0.12f}, Palette::steel);
    add(m, box, {0, 0.041f, 0.188f}, {0.004f, 0.012f, 0.01f}, Palette::steel);
    add(m, box, {0, 0.05f, -0.06f}, {0.01f, 0.026f, 0.014f}, Palette::steelLight, {-30, 0, 0});
    add(m, box, {0, -0.047f, -0.02f}, {0.008f, 0.006f, 0.056f}, Palette::steel);
    add(m, box, {0, -0.033f, 0.006f}, {0.008f, 0.03f, 0.006f}, Palette::steel);
    add(m, box, {0, -0.03f, -0.016f}, {0.006f, 0.024f, 0.006f}, Palette::steelLight, {12, 0, 0});
    add(m, box, {0, -0.07f, -0.078f}, {0.03f, 0.105f, 0.042f}, Palette::grip, {20, 0, 0});
    add(m, box, {0, -0.122f, -0.097f}, {0.032f, 0.01f, 0.046f}, Palette::steel, {20, 0, 0});
}

// The cylinder on its axis (z), with six bores round it on both faces.
void addCylinder(Mesh& m, const Vec3& centre) {
    const auto rod = meshes::cylinder(1, 1, 16);
    add(m, rod, centre, {kCylinderRadius, kCylinderLength, kCylinderRadius}, Palette::steelLight, kAlongZ);
    for (int k = 0; k < kChambers; ++k) {
        // Chamber k is the top position turned by k * 60 degrees about the axis: 0 is at the top
        // and 3 at the bottom. BuildRevolver places the bullets by the same formula, and the two
        // must stay alike for a bullet to sit in its bore.
        const Vec3 at = centre + eng::eulerDegrees({0, 0, 60.0f * k}) * Vec3(0, kChamberOffset, 0);
        // The drum is solid, so a bore is only a dark disc on each face; half of its 0.002
        // thickness stands out and stays visible.
        for (float face : {-1.0f, 1.0f})
            add(m, rod, at + Vec3(0, 0, face * kCylinderLength * 0.5f), {0.0072f, 0.002f, 0.0072f},
                Palette::bore, kAlongZ);
    }
}

// Modelled about the middle of a chamber, so one mesh serves all the chambers and only the
// object's position differs.
eng::MeshPtr bulletMesh() {
    auto m = std::make_shared<Mesh>();
    const auto rod = meshes::cylinder(1, 1, 12);
    // The brass head with its rim shows at the back face, the copper tip in the front bore.
    add(*m, rod, {0, 0, -kCylinderLength * 0.5f - 0.002f}, {0.0085f, 0.004f, 0.0085f}, Palette::brass,
        kAlongZ);
    add(*m, rod, {0, 0, 0}, {0.0068f, kCylinderLength - 0.002f, 0.0068f}, Palette::brass, kAlongZ);
    add(*m, meshes::sphere(1, 10, 6), {0, 0, kCylinderLength * 0.5f - 0.001f}, Vec3(0.0066f),
        Palette::copper);
    return m;
}

} // namespace

RevolverParts BuildRevolver(eng::Scene& scene, SceneObject* parent, float scale) {
    RevolverParts parts;
    parts.root = scene.create("Revolver", parent);
    parts.root->setLocalScale(Vec3(scale));
    auto frame = std::make_shared<Mesh>();
    addFrame(*frame);
    meshObject(scene, parts.root, "Frame", std::move(frame), {0, 0, 0}, true);

    parts.crane = scene.create("Crane", parts.root);
    // The hinge lies at y = 0.012 - 0.03 = -0.018. The cylinder's own offset of 0.03 brings its
    // axis back to 0.012, so at rest it fills the frame's window.
    parts.crane->setLocalPosition({0, kCylinderY - kCraneDrop, 0});
    auto arm = std::make_shared<Mesh>();
    add(*arm, meshes::box(), {0, kCraneDrop * 0.5f, 0.026f}, {0.01f, kCraneDrop, 0.008f}, Palette::steel);
    meshObject(scene, parts.crane, "CraneArm", std::move(arm), {0, 0, 0});

    parts.cylinder = scene.create("Cylinder", parts.crane);
    parts.cylinder->setLocalPosition({0, kCraneDrop, 0});
    auto drum = std::make_shared<Mesh>();
    addCylinder(*drum, {0, 0, 0});
    meshObject(scene, parts.cylinder, "Drum", std::move(drum), {0, 0, 0});
    const eng::MeshPtr bullet = bulletMesh();
    for (int k = 0; k < kChambers; ++k) {
        SceneObject* b = meshObject(scene, parts.cylinder, "Bullet" + std::to_string(k), bullet,
                                    eng::eulerDegrees({0, 0, 60.0f * k}) * Vec3(0, kChamberOffset, 0));
        b->setActive(false);
        parts.bullets[static_cast<size_t>(k)] = b;
    }
    parts.root->add<eng::Animator>(eng::AnimLibrary::global().controller("Revolver"));
    return parts;
}

eng::MeshPtr HeldRevolverMesh() {
    auto m = std::make_shared<Mesh>();
    addFrame(*m);
    // The cylinder is baked in at its closed height, with no crane or bullets, so this copy cannot
    // open.
    addCylinder(*m, {0, kCylinderY, 0});
    return m;
}

void PlaceInRightHand(SceneObject& gun, float scale) {
    // Measured on the seated pull: the hand's frame to a muzzle aimed at the temple.
    const eng::Quat turn = eng::eulerDegrees({49.4f, 317.6f, 103.6f});
    const Vec3 palm{0, -0.06f, 0}, grip{0, -0.07f, -0.078f};
    gun.setLocalRotation(turn);
    gun.setLocalScale(Vec3(scale));
    // The grip point, once scaled and turned, must land on the palm, so the gun's origin is the
    // palm minus that offset. Scaling the grip here keeps the gun in the hand at other scales.
    gun.setLocalPosition(palm - turn * (grip * scale));
}

void BuildRoom(eng::Scene& scene, const RoomDef& def) {
    const auto box = meshes::box();
    const auto rod = meshes::cylinder(1, 1, 16);
    SceneObject* floor = scene.create("Floor");
    floor->add<eng::MeshRenderer>(meshes::plane({40, 40}), eng::makeMaterial(Palette::floor));
    SceneObject* ground = scene.create("Ground");
    // HeaderHitGround looks for this tag; without it no pool would spread. The box is 1 thick and
    // centred at -0.5, so its top is level with the visible floor at 0.
    ground->setTag("Ground");
    ground->setPosition({0, -0.5f, 0});
    ground->add<eng::BoxCollider>(Vec3(40, 1, 40));

    auto walls = std::make_shared<Mesh>();
    // Only the +z and +x sides are walled; the default camera stands on the open side, at negative
    // x and z.
    add(*walls, box, {0, 2.2f, 4.2f}, {12, 4.4f, 0.3f}, Palette::wall);
    add(*walls, box, {4.2f, 2.2f, 0}, {0.3f, 4.4f, 12}, Palette::wall);
    add(*walls, box, {0, 0.06f, 4.02f}, {12, 0.12f, 0.08f}, Palette::woodDark);
    add(*walls, box, {4.02f, 0.06f, 0}, {0.08f, 0.12f, 12}, Palette::woodDark);
    meshObject(scene, nullptr, "Walls", std::move(walls), {0, 0, 0});

    // The table: a green-clothed top on four legs.
    auto table = std::make_shared<Mesh>();
    const float top = def.tableHeight;
    // With the default height of 0.72 the board spans 0.68 to 0.72, the cloth rises to 0.725 and
    // the legs fill 0 to 0.68.
    add(*table, box, {0, top - 0.02f, 0}, {0.72f, 0.04f, 0.56f}, Palette::wood);
    add(*table, box, {0, top + 0.002f, 0}, {0.64f, 0.006f, 0.48f}, Palette::cloth);
    for (float x : {-0.31f, 0.31f})
        for (float z : {-0.23f, 0.23f})
            add(*table, box, {x, (top - 0.04f) * 0.5f, z}, {0.05f, top - 0.04f, 0.05f}, Palette::woodDark);
    meshObject(scene, nullptr, "Table", std::move(table), {0, 0, 0}, true);

    // The chairs, their backs away from the table.
    for (float side : {-1.0f, 1.0f}) {
        auto chair = std::make_shared<Mesh>();
        const float seat = def.seatHeight;
        add(*chair, box, {0, seat - 0.025f, 0}, {0.46f, 0.05f, 0.44f}, Palette::wood);
        for (float x : {-0.2f, 0.2f})
            for (float z : {-0.19f, 0.19f})
                add(*chair, box, {x, (seat - 0.05f) * 0.5f, z}, {0.04f, seat - 0.05f, 0.04f},
                    Palette::woodDark);
        for (float x : {-0.2f, 0.2f})
            add(*chair, box, {x, seat + 0.26f, -0.2f}, {0.04f, 0.52f, 0.04f}, Palette::woodDark);
        add(*chair, box, {0, seat + 0.42f, -0.2f}, {0.44f, 0.18f, 0.035f}, Palette::wood);
        SceneObject* c =
            meshObject(scene, nullptr, "Chair", std::move(chair), {0, 0, side * def.seatGap * 0.5f}, true);
        // The chair is modelled with its back at z = -0.2, which already suits the seat on the -z
        // side; the other one needs the half turn to put its back on the outside.
        c->setRotation(eng::eulerDegrees({0, side > 0 ? 180.0f : 0.0f, 0}));
    }

    // The lamp over the table: a cord, a shade and a glowing bulb.
    auto lamp = std::make_shared<Mesh>();
    add(*lamp, rod, {0, 1.2f, 0}, {0.006f, 2.4f, 0.006f}, Palette::bore);
    add(*lamp, meshes::cone(1, 1, 16), {0, 0.02f, 0}, {0.32f, 0.24f, 0.32f}, Palette::shade);
    meshObject(scene, nullptr, "Lamp", std::move(lamp), def.lamp);
    SceneObject* bulb =
        meshObject(scene, nullptr, "Bulb", meshes::sphere(0.07f, 12, 8), def.lamp - Vec3(0, 0.1f, 0));
    // The bulb's mesh does not pass through add, so its colour is set on the material. Unlit, it
    // keeps that colour whatever the scene's light.
    auto* light = bulb->get<eng::MeshRenderer>()->material.get();
    light->color = Palette::bulb;
    light->lit = false;
}

} // namespace RussianRoulette
