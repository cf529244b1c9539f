/*
 * Builds the fixed scenery of the course from primitive meshes, sized by the numbers in a Def. The
 * course runs along +z, with the start line at z = 0, the finish line at finishZ and the doll at
 * dollZ. BuildField lays the ground, roads, lines and tree and calls wallSide once for the left
 * and once for the right; BuildDoll assembles the figure under one scaled root. Nothing is
 * remembered between calls, so calling either again adds a second set of objects.
 */
#include "modes/redlight/props.h"

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "modes/kit/stage.h"
#include "modes/redlight/course_markers.h"

namespace RedLightGreenLight::props {

namespace kit = Quorrel::kit;

namespace {
using eng::Color;
using eng::MeshPtr;
using eng::SceneObject;
using eng::Vec3;
namespace meshes = eng::meshes;

// Colours both the ground plane and every second road segment, so a change here shows in both.
const Color kSand = Color::rgb(0xe9d3a1);
const Color kSandDark = Color::rgb(0xdcc28a);
const Color kWall = Color::rgb(0x7ec8ee);
const Color kWallTop = Color::rgb(0xf4f1e6);
// The shine in the doll's eyes uses this colour as well as the clouds.
const Color kCloud = Color::rgb(0xffffff);
const Color kLineWhite = Color::rgb(0xffffff);
const Color kLineRed = Color::rgb(0xe8363d);
const Color kSkin = Color::rgb(0xf6d2b0);
const Color kHair = Color::rgb(0x1c1714);
const Color kDress = Color::rgb(0xf28c28);
const Color kShirt = Color::rgb(0xffd84a);
const Color kSock = Color::rgb(0xffffff);
const Color kShoe = Color::rgb(0x7a2e1e);
const Color kEye = Color::rgb(0x141414);
const Color kCheek = Color::rgb(0xf49a9a);
const Color kMouth = Color::rgb(0xc2303a);
const Color kTrunk = Color::rgb(0x7b5233);
const Color kLeaves = Color::rgb(0x4f9d48);

// `side` is -1 or 1 and mirrors the wall across x = 0. The box is 1 m thick and centred half a
// metre outside halfWidth, so its inner face lies exactly at halfWidth: for 12 the centre is at
// 12.5 and the face at 12.
void wallSide(eng::Scene& s, SceneObject* field, const Def& def, float side) {
    const float zMin = -16, zMax = def.dollZ + 14;
    const float length = zMax - zMin, zMid = (zMin + zMax) * 0.5f;
    const float x = side * (def.halfWidth + 0.5f);
    kit::Solid(s, field, "Wall", meshes::box({1, def.wallHeight, length}), kWall,
               {x, def.wallHeight * 0.5f, zMid});
    kit::Solid(s, field, "WallTop", meshes::box({1.3f, 0.5f, length}), kWallTop,
               {x, def.wallHeight + 0.25f, zMid});
    // Painted clouds on the inner face: flat white ovals.
    const MeshPtr cloud = meshes::sphere(1, 12, 8);
    // The height follows a sine of z between 0.45 and 0.75 of wallHeight. `side` plays no part in
    // it, so both walls carry the same pattern. Within a group of three ovals the middle one sits
    // higher and is taller.
    for (float z = zMin + 10; z < zMax - 6; z += 22) {
        const float y = def.wallHeight * (0.6f + 0.15f * std::sin(z * 0.37f));
        for (int k = 0; k < 3; ++k)
            kit::Solid(s, field, "Cloud", cloud, kCloud,
                       {x - side * 0.5f, y + (k == 1 ? 0.45f : 0.0f), z + float(k - 1) * 2.4f}, {0, 0, 0},
                       {0.1f, 0.75f + (k == 1 ? 0.3f : 0.0f), 2.2f});
    }
    // Twice as deep as the visible wall but shifted half a metre outward, so the extra depth lies
    // outside and the inner face still matches the drawn one.
    kit::BoxWall(s, field, "WallCollider", {2, def.wallHeight, length},
                 {x + side * 0.5f, def.wallHeight * 0.5f, zMid});
}
} // namespace

SceneObject* BuildField(eng::Scene& s, const Def& def) {
    SceneObject* field = s.create("Field");
    const float width = def.halfWidth * 2;
    kit::Solid(s, field, "Ground", meshes::plane({width + 40, def.dollZ + 120}, 1), kSand,
               {0, 0, def.dollZ * 0.5f});
    // Road segments of alternating sand: a sense of speed and of how far is left.
    SceneObject* roads = s.create("Roads", field);
    constexpr float kSegment = 10;
    int i = 0;
    // The counter only alternates the colour, starting dark. With dollZ at 100 the loop makes
    // twelve segments, from z = -10 up to one that ends at 110.
    for (float z = -10; z < def.dollZ + 10; z += kSegment, ++i) {
        SceneObject* road = kit::Solid(s, roads, "Road", meshes::box({width, 0.02f, kSegment}),
                                       i % 2 ? kSand : kSandDark, {0, 0.005f, z + kSegment * 0.5f});
        road->add<Road>()->roadLength = kSegment;
    }
    // The flat pieces are layered so that their tops never coincide: roads end at y = 0.015, this
    // line at 0.035 and the finish line at 0.04.
    kit::Solid(s, field, "StartLine", meshes::box({width, 0.03f, 0.35f}), kLineWhite, {0, 0.02f, 0});
    kit::Solid(s, field, "FinishLine", meshes::box({width, 0.03f, 1.2f}), kLineRed, {0, 0.025f, def.finishZ});
    for (float side : {-1.0f, 1.0f})
        wallSide(s, field, def, side);
    // The back wall behind the doll.
    kit::Solid(s, field, "BackWall", meshes::box({width + 2, def.wallHeight * 1.6f, 1}), kWall,
               {0, def.wallHeight * 0.8f, def.dollZ + 14});
    // A big tree behind the doll.
    SceneObject* tree = s.create("Tree", field);
    tree->setPosition({0, 0, def.dollZ + 8});
    kit::Solid(s, tree, "Trunk", meshes::cylinder(0.9f, 9, 10), kTrunk, {0, 4.5f, 0});
    const MeshPtr crown = meshes::sphere(1, 12, 8);
    kit::Solid(s, tree, "Crown", crown, kLeaves, {0, 10.5f, 0}, {}, {5.5f, 4.2f, 5});
    kit::Solid(s, tree, "Crown", crown, kLeaves, {-3.5f, 9, 0.5f}, {}, {3.2f, 2.8f, 3.2f});
    kit::Solid(s, tree, "Crown", crown, kLeaves, {3.6f, 9.2f, -0.3f}, {}, {3.4f, 2.9f, 3.2f});

    // One metre thick and centred at y = -0.5, which puts its top at y = 0, level with the ground
    // plane and covering the same area.
    kit::BoxWall(s, field, "FloorCollider", {width + 40, 1, def.dollZ + 120}, {0, -0.5f, def.dollZ * 0.5f});
    return roads;
}

SceneObject* BuildDoll(eng::Scene& s, const Def& def) {
    SceneObject* doll = s.create("Doll");
    doll->setPosition({0, 0, def.dollZ});
    doll->setEuler({0, 180, 0}); // facing the field
    // The parts below are placed in the doll's own units, so this one scale resizes the whole
    // figure without touching their numbers.
    doll->setLocalScale(Vec3(def.dollScale));
    for (float side : {-1.0f, 1.0f}) {
        kit::Solid(s, doll, "Leg", meshes::cylinder(0.42f, 2.6f, 10), kSkin, {side * 0.65f, 1.6f, 0}, {},
                   {1, 1, 1}, true);
        kit::Solid(s, doll, "Sock", meshes::cylinder(0.46f, 0.6f, 10), kSock, {side * 0.65f, 0.55f, 0});
        kit::Solid(s, doll, "Shoe", meshes::box({0.7f, 0.35f, 1.1f}), kShoe, {side * 0.65f, 0.18f, 0.15f});
    }
    kit::Solid(s, doll, "Dress", meshes::cone(2.5f, 3.6f, 16), kDress, {0, 4.2f, 0}, {}, {1, 1, 1}, true);
    kit::Solid(s, doll, "Shirt", meshes::cylinder(1.05f, 1.8f, 14), kShirt, {0, 6.3f, 0});
    kit::Solid(s, doll, "Collar", meshes::cylinder(0.75f, 0.25f, 14), kSock, {0, 7.25f, 0});
    for (float side : {-1.0f, 1.0f}) {
        kit::Solid(s, doll, "Sleeve", meshes::sphere(0.55f, 10, 8), kShirt, {side * 1.2f, 6.8f, 0});
        kit::Solid(s, doll, "Arm", meshes::capsule(0.32f, 2.6f, 10, 3), kSkin, {side * 1.45f, 5.6f, 0.1f},
                   {0, 0, side * 12});
    }
    kit::Solid(s, doll, "Neck", meshes::cylinder(0.35f, 0.6f, 10), kSkin, {0, 7.5f, 0});
    // The head turns about the neck; its face looks along its local +z.
    SceneObject* head = s.create("Head", doll);
    // The neck spans 7.2 to 7.8, so the turning point lies inside it and the head stays seated
    // when it turns.
    head->setLocalPosition({0, 7.7f, 0});
    kit::Solid(s, head, "Face", meshes::sphere(1.25f, 18, 12), kSkin, {0, 1.15f, 0});
    kit::Solid(s, head, "Hair", meshes::sphere(1.33f, 18, 12), kHair, {0, 1.35f, -0.18f}, {}, {1, 1, 0.98f});
    kit::Solid(s, head, "Bangs", meshes::box({2.1f, 0.55f, 0.5f}), kHair, {0, 2.05f, 0.95f}, {-18, 0, 0});
    for (float side : {-1.0f, 1.0f}) {
        kit::Solid(s, head, "Bun", meshes::sphere(0.55f, 12, 8), kHair, {side * 1.2f, 1.0f, -0.3f});
        kit::Solid(s, head, "Eye", meshes::sphere(0.2f, 10, 8), kEye, {side * 0.45f, 1.2f, 1.14f}, {},
                   {1, 1.25f, 0.6f});
        // The 0.06 is added without `side`, so both highlights fall on the same side of their eyes
        // instead of mirroring each other.
        kit::Solid(s, head, "EyeShine", meshes::sphere(0.06f, 6, 4), kCloud,
                   {side * 0.45f + 0.06f, 1.3f, 1.25f});
        kit::Solid(s, head, "Cheek", meshes::sphere(0.2f, 10, 6), kCheek, {side * 0.75f, 0.85f, 0.98f}, {},
                   {1, 0.6f, 0.4f});
    }
    kit::Solid(s, head, "Mouth", meshes::box({0.35f, 0.09f, 0.1f}), kMouth, {0, 0.6f, 1.13f});
    doll->add<eng::Animator>(eng::AnimLibrary::global().controller("Doll"));
    return doll;
}

} // namespace RedLightGreenLight::props
