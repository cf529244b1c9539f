/*
 * Assembles the scenery and the armed guards of the course from primitives, using the distances in
 * a CourseDef. Visible pieces go through part, which creates a child with a mesh and no collider;
 * the walls and floor get their colliders as separate objects. BuildField returns the parent of
 * the road segments, BuildDoll the root that carries the Animator, and BuildGuards the parent of
 * the guards. BuildScene passes these on to the controllers, so object names, hierarchy and the
 * attached components matter as much as the looks.
 */
#include "modes/redlight/red_light_props.h"

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "gameplay/effects/gun_controller.h"
#include "modes/redlight/course_markers.h"

namespace RedLightGreenLight::props {

namespace {
using eng::Color;
using eng::MeshPtr;
using eng::SceneObject;
using eng::Vec3;
namespace meshes = eng::meshes;

// Used for the ground and for every second road segment, which therefore blends into its
// surroundings.
const Color kSand = Color::rgb(0xe9d3a1);
const Color kSandDark = Color::rgb(0xdcc28a);
const Color kWall = Color::rgb(0x7ec8ee);
const Color kWallTop = Color::rgb(0xf4f1e6);
// Also the colour of the doll's eye shine and of the symbol on the guards' masks.
const Color kCloud = Color::rgb(0xffffff);
const Color kLineWhite = Color::rgb(0xffffff);
const Color kLineRed = Color::rgb(0xe8363d);
const Color kSkin = Color::rgb(0xf6d2b0);
const Color kHair = Color::rgb(0x1c1714);
const Color kDress = Color::rgb(0xf28c28);
const Color kShirt = Color::rgb(0xffd84a);
// The doll's collar takes this colour too.
const Color kSock = Color::rgb(0xffffff);
const Color kShoe = Color::rgb(0x7a2e1e);
const Color kEye = Color::rgb(0x141414);
const Color kCheek = Color::rgb(0xf49a9a);
const Color kMouth = Color::rgb(0xc2303a);
const Color kPink = Color::rgb(0xff5fa8);
const Color kMask = Color::rgb(0x121212);
const Color kRifle = Color::rgb(0x2a2a2e);
const Color kFlash = Color::rgb(0xfff1a0);
const Color kTrunk = Color::rgb(0x7b5233);
const Color kLeaves = Color::rgb(0x4f9d48);

// Creates one visible piece; position, angles and scale are relative to `parent`, so a piece
// follows whatever its parent does. The mesh is taken by value, which lets a caller keep its own
// MeshPtr and pass it again for further pieces. Shadows are off unless asked for; here only the
// doll's legs and dress and the guards' bodies cast them.
SceneObject* part(eng::Scene& s, SceneObject* parent, const char* name, MeshPtr mesh, const Color& c,
                  const Vec3& at, const Vec3& euler = {0, 0, 0}, const Vec3& scale = {1, 1, 1},
                  bool shadow = false) {
    SceneObject* o = s.create(name, parent);
    o->setLocalPosition(at);
    o->setLocalEuler(euler);
    o->setLocalScale(scale);
    o->add<eng::MeshRenderer>(std::move(mesh), eng::makeMaterial(c))->castShadow = shadow;
    return o;
}

// Builds one side wall with its clouds and collider, mirrored by `side` (-1 or 1). It reaches from
// z = -16 to 14 m past the doll, where the back wall stands. The inner face lies at halfWidth, so
// that value is the true edge of the track.
void wallSide(eng::Scene& s, SceneObject* field, const CourseDef& def, float side) {
    const float zMin = -16, zMax = def.dollZ + 14;
    const float length = zMax - zMin, zMid = (zMin + zMax) * 0.5f;
    const float x = side * (def.halfWidth + 0.5f);
    part(s, field, "Wall", meshes::box({1, def.wallHeight, length}), kWall, {x, def.wallHeight * 0.5f, zMid});
    part(s, field, "WallTop", meshes::box({1.3f, 0.5f, length}), kWallTop, {x, def.wallHeight + 0.25f, zMid});
    // Painted clouds on the inner face: flat white ovals.
    const MeshPtr cloud = meshes::sphere(1, 12, 8);
    // Groups start at z = -6 and repeat every 22 m. For dollZ 100 the bound is 108, which gives
    // six groups, the last at z = 104.
    for (float z = zMin + 10; z < zMax - 6; z += 22) {
        const float y = def.wallHeight * (0.6f + 0.15f * std::sin(z * 0.37f));
        for (int k = 0; k < 3; ++k)
            part(s, field, "Cloud", cloud, kCloud,
                 {x - side * 0.5f, y + (k == 1 ? 0.45f : 0.0f), z + float(k - 1) * 2.4f}, {0, 0, 0},
                 {0.1f, 0.75f + (k == 1 ? 0.3f : 0.0f), 2.2f});
    }
    SceneObject* collider = s.create("WallCollider", field);
    // The box is 2 m deep and its centre lies 1 m outside halfWidth, so its inner side is flush
    // with the visible wall while the added depth goes outward.
    collider->setPosition({x + side * 0.5f, def.wallHeight * 0.5f, zMid});
    collider->add<eng::BoxCollider>(Vec3{2, def.wallHeight, length});
}
} // namespace

SceneObject* BuildField(eng::Scene& s, const CourseDef& def) {
    SceneObject* field = s.create("Field");
    const float width = def.halfWidth * 2;
    // Centred halfway to the doll with 120 m to spare, so the sand runs from z = -60 to 60 m
    // beyond dollZ, and 20 m past the track on either side.
    part(s, field, "Ground", meshes::plane({width + 40, def.dollZ + 120}, 1), kSand,
         {0, 0, def.dollZ * 0.5f});
    // Road segments of alternating sand: a sense of speed and of how far is left.
    SceneObject* roads = s.create("Roads", field);
    constexpr float kSegment = 10;
    int i = 0;
    for (float z = -10; z < def.dollZ + 10; z += kSegment, ++i) {
        SceneObject* road = part(s, roads, "Road", meshes::box({width, 0.02f, kSegment}),
                                 i % 2 ? kSand : kSandDark, {0, 0.005f, z + kSegment * 0.5f});
        // BuildScene looks for this component on each child of the returned parent to fill the
        // GameController's list of roads.
        road->add<Road>()->roadLength = kSegment;
    }
    part(s, field, "StartLine", meshes::box({width, 0.03f, 0.35f}), kLineWhite, {0, 0.02f, 0});
    part(s, field, "FinishLine", meshes::box({width, 0.03f, 1.2f}), kLineRed, {0, 0.025f, def.finishZ});
    for (float side : {-1.0f, 1.0f})
        wallSide(s, field, def, side);
    // The back wall behind the doll.
    part(s, field, "BackWall", meshes::box({width + 2, def.wallHeight * 1.6f, 1}), kWall,
         {0, def.wallHeight * 0.8f, def.dollZ + 14});
    // A big tree behind the doll.
    SceneObject* tree = s.create("Tree", field);
    tree->setPosition({0, 0, def.dollZ + 8});
    part(s, tree, "Trunk", meshes::cylinder(0.9f, 9, 10), kTrunk, {0, 4.5f, 0});
    // A single sphere serves all three parts of the crown; the differing scales give them their
    // shapes.
    const MeshPtr crown = meshes::sphere(1, 12, 8);
    part(s, tree, "Crown", crown, kLeaves, {0, 10.5f, 0}, {}, {5.5f, 4.2f, 5});
    part(s, tree, "Crown", crown, kLeaves, {-3.5f, 9, 0.5f}, {}, {3.2f, 2.8f, 3.2f});
    part(s, tree, "Crown", crown, kLeaves, {3.6f, 9.2f, -0.3f}, {}, {3.4f, 2.9f, 3.2f});

    SceneObject* floor = s.create("FloorCollider", field);
    // The box is 1 m thick, so a centre at -0.5 brings its top to y = 0, the height of the ground
    // plane.
    floor->setPosition({0, -0.5f, def.dollZ * 0.5f});
    floor->add<eng::BoxCollider>(Vec3{width + 40, 1, def.dollZ + 120});
    return roads;
}

SceneObject* BuildDoll(eng::Scene& s, const CourseDef& def) {
    SceneObject* doll = s.create("Doll");
    doll->setPosition({0, 0, def.dollZ});
    doll->setEuler({0, 180, 0}); // facing the field
    doll->setLocalScale(Vec3(def.dollScale));
    for (float side : {-1.0f, 1.0f}) {
        part(s, doll, "Leg", meshes::cylinder(0.42f, 2.6f, 10), kSkin, {side * 0.65f, 1.6f, 0}, {}, {1, 1, 1},
             true);
        part(s, doll, "Sock", meshes::cylinder(0.46f, 0.6f, 10), kSock, {side * 0.65f, 0.55f, 0});
        part(s, doll, "Shoe", meshes::box({0.7f, 0.35f, 1.1f}), kShoe, {side * 0.65f, 0.18f, 0.15f});
    }
    // The cone spans 2.4 to 6 in height and the legs reach 2.9, so the leg tops end hidden inside
    // the dress.
    part(s, doll, "Dress", meshes::cone(2.5f, 3.6f, 16), kDress, {0, 4.2f, 0}, {}, {1, 1, 1}, true);
    part(s, doll, "Shirt", meshes::cylinder(1.05f, 1.8f, 14), kShirt, {0, 6.3f, 0});
    part(s, doll, "Collar", meshes::cylinder(0.75f, 0.25f, 14), kSock, {0, 7.25f, 0});
    for (float side : {-1.0f, 1.0f}) {
        part(s, doll, "Sleeve", meshes::sphere(0.55f, 10, 8), kShirt, {side * 1.2f, 6.8f, 0});
        part(s, doll, "Arm", meshes::capsule(0.32f, 2.6f, 10, 3), kSkin, {side * 1.45f, 5.6f, 0.1f},
             {0, 0, side * 12});
    }
    part(s, doll, "Neck", meshes::cylinder(0.35f, 0.6f, 10), kSkin, {0, 7.5f, 0});
    // The head turns about the neck; its face looks along its local +z.
    SceneObject* head = s.create("Head", doll);
    // Everything on the face is a child of this object, so turning it alone moves eyes, hair and
    // mouth together while the body stays still.
    head->setLocalPosition({0, 7.7f, 0});
    part(s, head, "Face", meshes::sphere(1.25f, 18, 12), kSkin, {0, 1.15f, 0});
    // Slightly larger than the face but moved up and back: its front reaches z = 1.12 against the
    // face's 1.25, which leaves the face uncovered.
    part(s, head, "Hair", meshes::sphere(1.33f, 18, 12), kHair, {0, 1.35f, -0.18f}, {}, {1, 1, 0.98f});
    part(s, head, "Bangs", meshes::box({2.1f, 0.55f, 0.5f}), kHair, {0, 2.05f, 0.95f}, {-18, 0, 0});
    for (float side : {-1.0f, 1.0f}) {
        part(s, head, "Bun", meshes::sphere(0.55f, 12, 8), kHair, {side * 1.2f, 1.0f, -0.3f});
        part(s, head, "Eye", meshes::sphere(0.2f, 10, 8), kEye, {side * 0.45f, 1.2f, 1.14f}, {},
             {1, 1.25f, 0.6f});
        part(s, head, "EyeShine", meshes::sphere(0.06f, 6, 4), kCloud, {side * 0.45f + 0.06f, 1.3f, 1.25f});
        part(s, head, "Cheek", meshes::sphere(0.2f, 10, 6), kCheek, {side * 0.75f, 0.85f, 0.98f}, {},
             {1, 0.6f, 0.4f});
    }
    part(s, head, "Mouth", meshes::box({0.35f, 0.09f, 0.1f}), kMouth, {0, 0.6f, 1.13f});
    // Has to be on the root, since BuildScene fetches it from there for the DollController.
    doll->add<eng::Animator>(eng::AnimLibrary::global().controller("Doll"));
    return doll;
}

SceneObject* BuildGuards(eng::Scene& s, const CourseDef& def) {
    SceneObject* guns = s.create("Guns");
    // Two by the doll, two half-way down the walls: every runner is in someone's sight.
    const Vec3 spots[] = {{-9, 0, def.dollZ - 4},
                          {9, 0, def.dollZ - 4},
                          {-(def.halfWidth - 1.8f), 0, def.finishZ * 0.55f},
                          {def.halfWidth - 1.8f, 0, def.finishZ * 0.55f}};
    // The meshes are made once, outside the loop, and shared by all four guards.
    const MeshPtr body = meshes::capsule(0.38f, 1.5f, 12, 3);
    const MeshPtr head = meshes::sphere(0.3f, 12, 8);
    const MeshPtr leg = meshes::box({0.2f, 0.7f, 0.22f});
    const MeshPtr rifle = meshes::box({0.09f, 0.12f, 1.1f});
    const MeshPtr symbol = meshes::cylinder(0.11f, 0.02f, 10);
    int n = 0;
    for (const Vec3& at : spots) {
        SceneObject* guard = s.create("Guard", guns);
        // Aims at the point on the centre line at 0.35 of finishZ. For finishZ 100 and halfWidth
        // 12, the left wall guard stands at (-10.2, 0, 55) and looks along (10.2, 0, -20), about
        // 27 degrees inward from straight down the course. Leaving height out of both points keeps
        // the guard upright.
        guard->setPosition(at);
        // Facing the field and turned a little toward its middle.
        const Vec3 look = glm::normalize(Vec3(0, 0, def.finishZ * 0.35f) - Vec3(at.x, 0, at.z));
        guard->setRotation(eng::lookRotation(look, eng::kUp));
        guard->setLocalScale(Vec3(1.3f));
        part(s, guard, "Body", body, kPink, {0, 1.25f, 0}, {}, {1, 1, 1}, true);
        for (float side : {-1.0f, 1.0f})
            part(s, guard, "Leg", leg, kPink, {side * 0.16f, 0.35f, 0});
        part(s, guard, "Mask", head, kMask, {0, 2.2f, 0});
        // Turning the disc 90 degrees about x points its flat side forward, and z = 0.29 sets it
        // at the surface of the 0.3 m mask.
        part(s, guard, "Symbol", symbol, kCloud, {0, 2.22f, 0.29f}, {90, 0, 0});
        SceneObject* gun = part(s, guard, "Rifle", rifle, kRifle, {0.28f, 1.35f, 0.35f}, {-8, 0, 0});
        SceneObject* muzzle = s.create("Muzzle" + std::to_string(n++), gun);
        // The rifle is 1.1 long, so its end is at 0.55 and the muzzle sits just in front of it. As
        // a child of the rifle it shares its tilt and the guard's scale.
        muzzle->setLocalPosition({0, 0, 0.6f});
        auto* flash = muzzle->add<eng::ParticleSystem>();
        // Neither looping nor starting by itself, the flash waits until something plays it. One
        // burst of 12 fits under the limit of 16, and its particles are gone after at most 0.12 s.
        flash->loop = false;
        flash->playOnEnable = false;
        flash->burst = 12;
        flash->maxParticles = 16;
        flash->lifetimeMin = 0.05f, flash->lifetimeMax = 0.12f;
        flash->speedMin = 1, flash->speedMax = 3;
        flash->spreadAngle = 40;
        flash->gravityScale = 0;
        flash->startColor = kFlash;
        // The same colour with zero alpha, so the flash fades out without shifting hue.
        flash->endColor = Color{kFlash.r, kFlash.g, kFlash.b, 0};
        flash->startSize = 0.35f, flash->endSize = 0.1f;
        muzzle->add<Quorrel::GunController>()->gunFX = flash;
    }
    return guns;
}

} // namespace RedLightGreenLight::props
