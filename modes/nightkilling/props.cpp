/*
 * Turns a weapon kind into a scene object. The kind picks a model from a fixed table, the model's
 * coloured pieces are merged into one mesh, and its radius, length and mass separately shape the
 * collider and the body, so a change to the pieces needs those numbers checked too. Each model has
 * its grip at the origin and runs along +y, which the collider's centre, the lying pose and the
 * pick-up volume rely on. A child trigger refers back to the weapon's PuppetProp so that it can be
 * handed over.
 */
#include "modes/nightkilling/props.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/prop_muscle.h"
#include "engine/render/components.h"
#include "modes/nightkilling/prop_weapon.h"

namespace NightKilling {

namespace {
using eng::Color;
using eng::Vec3;

enum class Shape { Box, Cylinder, Sphere };

// One piece of a model: its shape, size (box: full size; cylinder: radius, length, -;
// sphere: radius), centre along the grip axis and sideways, and colour.
struct Piece {
    Shape shape;
    Vec3 size;
    Vec3 at;
    Color color;
    float roll = 0; // degrees about z: a cross piece
};

struct PropModel {
    std::vector<Piece> pieces;
    float radius; // m, the collider's (and what it rests on)
    float length; // m, grip to tip
    float mass;   // kg
    bool boxy;    // a box collider instead of a capsule
};

const Color kTape = Color::rgb(0x22242c), kAlloy = Color::rgb(0xc9d2dc), kCap = Color::rgb(0xd8343c);
const Color kPipe = Color::rgb(0x7f8c86), kRust = Color::rgb(0xb4572b);
const Color kPine = Color::rgb(0xd7b27a), kCloth = Color::rgb(0xefe6d2), kNail = Color::rgb(0x9aa3ad);
const Color kOak = Color::rgb(0x8b5a33), kOakDark = Color::rgb(0x5e3a20), kStud = Color::rgb(0xe6e9ee);

// The four models are built on the first call and last until the program ends, so the returned
// reference stays valid. A value outside the enum gets the bat.
const PropModel& Model(PropKind kind) {
    // The pieces meet end to end: a cylinder centred at 0.14 and 0.28 long covers 0 to 0.28, the
    // next 0.28 to 0.5, then 0.5 to 0.86, and the cap ends at 0.89, just inside the 0.9 collider.
    static const PropModel bat{{{Shape::Cylinder, {0.022f, 0.28f, 0}, {0, 0.14f, 0}, kTape},
                                {Shape::Cylinder, {0.03f, 0.22f, 0}, {0, 0.39f, 0}, kAlloy},
                                {Shape::Cylinder, {0.045f, 0.36f, 0}, {0, 0.68f, 0}, kAlloy},
                                {Shape::Cylinder, {0.047f, 0.03f, 0}, {0, 0.875f, 0}, kCap}},
                               0.05f,
                               0.9f,
                               1.1f,
                               false};
    // The last piece is rolled 90 degrees, so its 0.24 length lies across the pipe, 0.12 to each
    // side.
    static const PropModel pipe{{{Shape::Cylinder, {0.028f, 0.82f, 0}, {0, 0.41f, 0}, kPipe},
                                 {Shape::Cylinder, {0.04f, 0.06f, 0}, {0, 0.05f, 0}, kRust},
                                 {Shape::Cylinder, {0.04f, 0.24f, 0}, {0, 0.8f, 0}, kRust, 90}},
                                0.045f,
                                0.86f,
                                1.5f,
                                false};
    // The nails are 0.14 wide against the plank's 0.1, so they stick out 0.02 on both sides.
    static const PropModel plank{{{Shape::Box, {0.1f, 0.82f, 0.045f}, {0, 0.45f, 0}, kPine},
                                  {Shape::Box, {0.11f, 0.22f, 0.055f}, {0, 0.1f, 0}, kCloth},
                                  {Shape::Box, {0.14f, 0.012f, 0.012f}, {0, 0.66f, 0}, kNail},
                                  {Shape::Box, {0.14f, 0.012f, 0.012f}, {0, 0.78f, 0}, kNail}},
                                 0.05f,
                                 0.88f,
                                 1.2f,
                                 true};
    // The head's sphere sets the collider's radius of 0.085. The studs, 0.07 out with a half size
    // of 0.025, reach 0.095 and so stand 0.01 outside the capsule, for show only.
    static const PropModel club{{{Shape::Cylinder, {0.028f, 0.32f, 0}, {0, 0.16f, 0}, kOakDark},
                                 {Shape::Cylinder, {0.06f, 0.3f, 0}, {0, 0.46f, 0}, kOak},
                                 {Shape::Sphere, {0.085f, 0, 0}, {0, 0.64f, 0}, kOak},
                                 {Shape::Box, {0.05f, 0.05f, 0.05f}, {0.07f, 0.5f, 0}, kStud},
                                 {Shape::Box, {0.05f, 0.05f, 0.05f}, {-0.07f, 0.58f, 0}, kStud},
                                 {Shape::Box, {0.05f, 0.05f, 0.05f}, {0, 0.54f, 0.07f}, kStud},
                                 {Shape::Box, {0.05f, 0.05f, 0.05f}, {0, 0.44f, -0.07f}, kStud}},
                                0.085f,
                                0.74f,
                                1.8f,
                                false};
    switch (kind) {
    case PropKind::Bat:
        return bat;
    case PropKind::Pipe:
        return pipe;
    case PropKind::Plank:
        return plank;
    case PropKind::Club:
        return club;
    }
    return bat;
}

eng::MeshPtr MeshOf(const PropModel& model) {
    auto mesh = std::make_shared<eng::Mesh>();
    for (const Piece& p : model.pieces) {
        // The translation is multiplied by the roll, so a piece turns about its own centre and not
        // about the grip.
        eng::Mat4 m = glm::translate(eng::Mat4(1.0f), p.at);
        if (p.roll != 0) m = glm::rotate(m, glm::radians(p.roll), Vec3(0, 0, 1));
        eng::MeshPtr part = p.shape == Shape::Box      ? eng::meshes::box(p.size)
                            : p.shape == Shape::Sphere ? eng::meshes::sphere(p.size.x, 8, 6)
                                                       : eng::meshes::cylinder(p.size.x, p.size.y, 8);
        // The colour goes in with the piece, which lets one white material serve all four kinds.
        mesh->append(*part, m, &p.color);
    }
    mesh->recalculateBounds();
    return mesh;
}

// Held in the fist, pointing on from the forearm (the prop muscle's hand point).
const eng::Quat kHoldRotation = eng::eulerDegrees({90, 0, 0});
constexpr float kPickUpReach = 0.75f; // m the pick-up volume reaches past the prop on each side
constexpr float kDropHeight = 0.003f; // m above resting: it settles onto the floor at once
} // namespace

const char* ToString(PropKind kind) {
    switch (kind) {
    case PropKind::Bat:
        return "Bat";
    case PropKind::Pipe:
        return "Pipe";
    case PropKind::Plank:
        return "Plank";
    case PropKind::Club:
        return "Club";
    }
    // Reached only by a value outside the enum.
    return "?";
}

eng::SceneObject* BuildProp(eng::Scene& s, eng::SceneObject* parent, PropKind kind, const eng::Vec2& at,
                            float yaw) {
    const PropModel& model = Model(kind);
    eng::SceneObject* o = s.create(ToString(kind), parent);
    o->setLayer(kPropLayer);
    o->setTag(kLoosePropTag);
    // Once rolled by 90 degrees the prop's local x points up or down, and both collider shapes
    // measure radius from the axis that way. The bat's axis therefore starts at 0.05 + 0.003 =
    // 0.053 m.
    o->setPosition({at.x, model.radius + kDropHeight, at.y});
    o->setEuler({0, yaw, 90}); // lying along the floor
    static auto material = eng::makeMaterial({1, 1, 1, 1});
    o->add<eng::MeshRenderer>(MeshOf(model), material)->castShadow = true;
    // The origin is the grip, so the colliders have to be shifted half a length to cover the
    // weapon.
    const Vec3 middle{0, model.length * 0.5f, 0};
    if (model.boxy)
        o->add<eng::BoxCollider>(Vec3(model.radius * 2, model.length, model.radius), middle);
    else
        o->add<eng::CapsuleCollider>(model.radius, model.length, 1, middle);
    o->add<eng::Rigidbody>(eng::RigidbodyDef{.mass = model.mass, .drag = 0.1f, .angularDrag = 0.4f});
    auto* prop = o->add<eng::PuppetProp>();
    prop->holdRotation = kHoldRotation;
    // Comes after the pose is set, because the first enabling records the place that ResetProp
    // goes back to.
    o->add<PropWeapon>();

    eng::SceneObject* zone = s.create("PickUp", o);
    // A layer apart from the weapon's own, so the trigger can be limited to the muscles while the
    // weapon's body still meets other things.
    zone->setLayer(kPickUpLayer);
    zone->setLocalPosition(middle);
    const float reach = 2 * kPickUpReach;
    // Sideways the reach counts from the weapon's axis, and along it from the ends: the bat gets a
    // box of 1.5 by 2.4 by 1.5 m. As a child, it moves and turns with the weapon.
    zone->add<eng::BoxCollider>(Vec3(reach, model.length + reach, reach))->setTrigger(true);
    auto* grab = zone->add<GrabbedObject>();
    grab->prop = prop;
    grab->characterLayers = eng::layerBit(kRagdollLayer);
    return o;
}

} // namespace NightKilling
