/*
 * Makes what a fighter template needs for a melee weapon: a mesh merged from simple parts, one
 * plain material and a list of swings. The parts carry their own colours, so the models can share
 * the same white material. Each model stands along y, with the grip around the origin and the
 * striking end up.
 */
#include "modes/finalround/weapons.h"

#include <glm/gtc/matrix_transform.hpp>

namespace FinalRound {

namespace {
using eng::Color;
using eng::Vec3;

const Color kWood = Color::rgb(0xc8904f), kWoodDark = Color::rgb(0x8a5a2b);
const Color kTape = Color::rgb(0x2b2b33);
const Color kSteel = Color::rgb(0x9aa6b2), kRust = Color::rgb(0x8c4a2f);
const Color kPlank = Color::rgb(0xb98a56), kNail = Color::rgb(0xd7dde3);

eng::Mat4 at(const Vec3& p) {
    return glm::translate(eng::Mat4(1.0f), p);
}

void add(eng::Mesh& mesh, const eng::MeshPtr& part, const eng::Mat4& m, const Color& c) {
    mesh.append(*part, m, &c);
}
} // namespace

eng::MeshPtr WeaponMesh(WeaponModel model) {
    auto mesh = std::make_shared<eng::Mesh>();
    switch (model) {
    case WeaponModel::Bat:
        // Taped handle, a taper widening upward (a cone turned tip down), the barrel.
        add(*mesh, eng::meshes::cylinder(0.024f, 0.3f, 8), at({0, 0.05f, 0}), kTape);
        // Turned half over first, then lifted: it spans 0.2 to 0.6, from the handle's top to the
        // barrel's foot, and its 0.05 base matches the barrel's radius.
        add(*mesh, eng::meshes::cone(0.05f, 0.4f, 8),
            glm::rotate(at({0, 0.4f, 0}), glm::pi<float>(), Vec3(1, 0, 0)), kWood);
        add(*mesh, eng::meshes::cylinder(0.05f, 0.28f, 8), at({0, 0.74f, 0}), kWood);
        add(*mesh, eng::meshes::sphere(0.05f, 8, 5), at({0, 0.88f, 0}), kWoodDark);
        break;
    case WeaponModel::Pipe:
        add(*mesh, eng::meshes::cylinder(0.03f, 0.9f, 8), at({0, 0.35f, 0}), kSteel);
        add(*mesh, eng::meshes::cylinder(0.045f, 0.08f, 8), at({0, 0.78f, 0}), kRust);
        // Wider than the steel, 0.035 against 0.03, so the tape shows on the outside.
        add(*mesh, eng::meshes::cylinder(0.035f, 0.2f, 8), at({0, 0.0f, 0}), kTape);
        break;
    case WeaponModel::Plank:
        add(*mesh, eng::meshes::box({0.05f, 0.3f, 0.04f}), at({0, 0.05f, 0}), kTape);
        add(*mesh, eng::meshes::box({0.11f, 0.7f, 0.035f}), at({0, 0.5f, 0}), kPlank);
        // Nails 0.1 long through a 0.035 plank stick out about 0.03 on each side.
        for (float y : {0.62f, 0.74f})
            add(*mesh, eng::meshes::box({0.012f, 0.012f, 0.1f}), at({0.02f, y, 0}), kNail);
        break;
    }
    // Done after the last part, so the bounds take in the whole weapon.
    mesh->recalculateBounds();
    return mesh;
}

eng::MaterialPtr WeaponMaterial() {
    return eng::makeMaterial({1, 1, 1, 1});
}

// Returned by value, so a caller may edit its own list: the scene overwrites each attackDuration
// with def.swingSeconds.
std::vector<Quorrel::Arena::SwingDef> SwingVariants() {
    return {
        {.animation = "Melee_Swing_1", .attackDuration = 0.5f, .effectEuler = {0, 0, -80}},
        {.animation = "Melee_Swing_2", .attackDuration = 0.5f, .effectEuler = {0, 0, 80}},
        {.animation = "Melee_Overhead",
         .attackDuration = 0.5f,
         .effectOffset = {0, 1.6f, 0.6f},
         .effectEuler = {120, 0, 0}},
        {.animation = "Melee_Thrust",
         .attackDuration = 0.4f,
         .effectOffset = {0, 1.1f, 0.9f},
         .effectEuler = {90, 0, 0}},
    };
}

} // namespace FinalRound
