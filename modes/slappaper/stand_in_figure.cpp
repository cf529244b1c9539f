/*
 * Assembles a low-poly human figure from capsules, spheres and boxes, each a scene object with its
 * own mesh renderer. The parts are laid out in metres for a 1.7 m figure under one scaled "Model"
 * node, so the layout numbers stay the same whatever height is asked for. Face and hair hang from
 * the head, and each arm from an empty shoulder pivot, so turning one of those carries its pieces
 * along. The caller gets back plain pointers to the root, the right arm and the head, which the
 * scene created.
 */
#include "modes/slappaper/stand_in_figure.h"

#include "engine/render/components.h"

namespace SlapPaper {

namespace {

// The mesh handle is taken by value, so a caller can pass one mesh to both the left and the right
// part; the material is made anew for each part.
eng::SceneObject* part(eng::Scene& scene, eng::SceneObject* parent, const std::string& name, eng::MeshPtr mesh,
                       const eng::Color& color, const eng::Vec3& position, const eng::Vec3& scale = {1, 1, 1}) {
    eng::SceneObject* o = scene.create(name, parent);
    o->setLocalPosition(position);
    o->setLocalScale(scale);
    o->add<eng::MeshRenderer>(std::move(mesh), eng::makeMaterial(color));
    return o;
}

} // namespace

Figure MakeStandInFigure(eng::Scene& scene, const FigureDef& def, eng::SceneObject* parent) {
    // Proportions of a 1.7 m figure, scaled to def.height: the head is about a fifth of it.
    const float k = def.height / 1.7f;
    const eng::Color dark = eng::Color::rgb(0x1b1b22);

    Figure f;
    f.root = scene.create(def.name, parent);
    eng::SceneObject* body = scene.create("Model", f.root);
    // Scaling this inner node leaves the root at its own scale. A height of 1.36 gives k = 0.8,
    // which puts the head's centre at 1.64 * 0.8 = 1.312.
    body->setLocalScale(eng::Vec3(k));

    auto leg = eng::meshes::capsule(0.1f, 0.78f, 10, 3);
    part(scene, body, "LeftLeg", leg, def.tracksuit, {-0.11f, 0.39f, 0});
    part(scene, body, "RightLeg", leg, def.tracksuit, {0.11f, 0.39f, 0});
    auto shoe = eng::meshes::box({0.16f, 0.08f, 0.26f});
    part(scene, body, "LeftShoe", shoe, eng::Color::rgb(0xf4f4f4), {-0.11f, 0.04f, 0.04f});
    part(scene, body, "RightShoe", shoe, eng::Color::rgb(0xf4f4f4), {0.11f, 0.04f, 0.04f});

    eng::SceneObject* torso =
        part(scene, body, "Body", eng::meshes::capsule(0.25f, 0.8f, 12, 3), def.tracksuit, {0, 1.05f, 0}, {1.1f, 1, 0.8f});
    auto* torsoRenderer = torso->get<eng::MeshRenderer>();
    torsoRenderer->castShadow = true;
    // The radius is a renderer setting, not part of the transform, so k is applied to it by hand.
    torsoRenderer->shadowRadius = 0.42f * k;
    auto stripe = eng::meshes::box({0.03f, 0.62f, 0.07f});
    part(scene, body, "StripeLeft", stripe, def.trim, {-0.275f, 1.06f, 0});
    part(scene, body, "StripeRight", stripe, def.trim, {0.275f, 1.06f, 0});
    // The bib plate with three dark marks where the number goes.
    part(scene, body, "Bib", eng::meshes::box({0.26f, 0.17f, 0.02f}), eng::Color::rgb(0xffffff), {0, 1.16f, 0.2f});
    // The bib's front face is at z = 0.2 + 0.01 = 0.21. Marks centred at 0.212 stand slightly
    // proud of it instead of sharing its plane.
    auto digit = eng::meshes::box({0.045f, 0.1f, 0.01f});
    for (int i = 0; i < 3; ++i)
        part(scene, body, "BibDigit" + std::to_string(i), digit, dark, {(i - 1) * 0.07f, 1.16f, 0.212f});

    f.head = part(scene, body, "Head", eng::meshes::sphere(0.2f, 16, 10), def.skin, {0, 1.64f, 0});
    part(scene, f.head, "Char_Hair_Short", eng::meshes::sphere(0.215f, 14, 8), def.hair, {0, 0.07f, -0.025f}, {1, 0.72f, 1});
    auto eye = eng::meshes::sphere(0.03f, 8, 6);
    part(scene, f.head, "EyeLeft", eye, dark, {-0.075f, 0.01f, 0.18f});
    part(scene, f.head, "EyeRight", eye, dark, {0.075f, 0.01f, 0.18f});
    auto brow = eng::meshes::box({0.09f, 0.022f, 0.02f});
    eng::SceneObject* bl = part(scene, f.head, "BrowLeft", brow, dark, {-0.075f, 0.075f, 0.185f});
    eng::SceneObject* br = part(scene, f.head, "BrowRight", brow, dark, {0.075f, 0.075f, 0.185f});
    // The opposite signs mirror the brows: both inner ends tip down, for a frown.
    bl->setLocalEuler({0, 0, -12});
    br->setLocalEuler({0, 0, 12});

    auto arm = eng::meshes::capsule(0.085f, 0.64f, 10, 3);
    auto hand = eng::meshes::sphere(0.085f, 10, 6);
    eng::SceneObject* leftArm = scene.create("LeftArm", body);
    leftArm->setLocalPosition({-0.33f, 1.38f, 0});
    // The arm hangs along -y from this pivot, so -8 degrees here and +8 on the right move both
    // hands outward from the body.
    leftArm->setLocalEuler({0, 0, -8});
    part(scene, leftArm, "LeftUpperArm", arm, def.tracksuit, {0, -0.28f, 0});
    part(scene, leftArm, "LeftHand", hand, def.skin, {0, -0.6f, 0});
    f.rightArm = scene.create("RightArm", body);
    f.rightArm->setLocalPosition({0.33f, 1.38f, 0});
    f.rightArm->setLocalEuler({0, 0, 8});
    part(scene, f.rightArm, "RightUpperArm", arm, def.tracksuit, {0, -0.28f, 0});
    part(scene, f.rightArm, "RightHand", hand, def.skin, {0, -0.6f, 0});
    return f;
}

} // namespace SlapPaper
