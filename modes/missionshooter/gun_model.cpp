/*
 * Merges five boxes and a cylinder into one mesh, each placed by its own matrix and given its own
 * colour, so the gun needs a single plain white material.
 */
#include "modes/missionshooter/gun_model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace MissionShooter {

namespace {
using eng::Color;
using eng::Vec3;

const Color kBody = Color::rgb(0x3a404d), kBarrel = Color::rgb(0x1c1f25);
const Color kStripe = Color::rgb(0xffb21a); // the hunter's colour: the gun reads from above

eng::Mat4 at(const Vec3& p) {
    return glm::translate(eng::Mat4(1.0f), p);
}
// A cylinder (along y) laid along +z.
eng::Mat4 alongZ(const Vec3& p) {
    // The turn applies first and the shift second: a quarter turn about x takes +y to +z, then the
    // part moves to p.
    return glm::rotate(at(p), glm::half_pi<float>(), Vec3(1, 0, 0));
}
} // namespace

eng::MeshPtr GunMesh() {
    auto mesh = std::make_shared<eng::Mesh>();
    auto add = [&](const eng::MeshPtr& part, const eng::Mat4& m, const Color& c) {
        mesh->append(*part, m, &c);
    };
    add(eng::meshes::box({0.1f, 0.16f, 0.56f}), at({0, 0.09f, 0.16f}), kBody);      // receiver
    add(eng::meshes::box({0.104f, 0.045f, 0.42f}), at({0, 0.18f, 0.16f}), kStripe); // top rail
    // Centred at 0.58 with half of its 0.3 length ahead, it ends at z 0.73, where kMuzzleOffset
    // is; change the two together.
    add(eng::meshes::cylinder(0.03f, 0.3f, 8), alongZ({0, 0.09f, 0.58f}), kBarrel); // barrel
    add(eng::meshes::box({0.07f, 0.19f, 0.08f}), at({0, -0.04f, 0}), kBarrel);      // grip
    add(eng::meshes::box({0.06f, 0.22f, 0.09f}), at({0, -0.05f, 0.23f}), kStripe);  // magazine
    add(eng::meshes::box({0.08f, 0.12f, 0.24f}), at({0, 0.06f, -0.21f}), kBody);    // stock
    mesh->recalculateBounds();
    return mesh;
}

eng::MaterialPtr GunMaterial() {
    return eng::makeMaterial({1, 1, 1, 1});
}

} // namespace MissionShooter
