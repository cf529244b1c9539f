#include "gameplay/avatar/figure_mesh.h"

#include "engine/anim/skeleton.h"
#include "gameplay/avatar/part_builder.h"

namespace Quorrel {

namespace {
using eng::HumanBone;
using eng::Vec2;
using eng::Vec3;

int bone(HumanBone b) {
    return static_cast<int>(b);
}

const PartUv kSuitUv = PartUv::over(atlas::kPattern);
const PartUv kTrimUv = PartUv::solid(atlas::kTrim);
const PartUv kSkinUv = PartUv::solid(atlas::kSkin);
const PartUv kHairUv = PartUv::solid(atlas::kHair);
// Joint heights of the 1.8 m skeleton: the lower arm's and the lower leg's bones.
constexpr float kElbowY = 1.04f, kKneeY = 0.39f;

void arm(PartBuilder& b, float side, float build) {
    // The arm hangs beside the torso; its pieces sit a little outside the shoulder bone
    // so the sleeve clears the chest.
    const float x = side * (0.2f * build + 0.085f);
    b.setBone(bone(side < 0 ? HumanBone::UpperArmL : HumanBone::UpperArmR));
    b.prism(x, 0, 1.05f, 1.33f, {0.078f, 0.078f}, {0.088f, 0.088f}, 6, kSuitUv, true, false);
    b.ellipsoid({x, 1.33f, 0}, {0.092f, 0.065f, 0.092f}, 6, 2, kSuitUv, nullptr, {.latFrom = 0});
    // The elbow: half a ball on the joint's axis fills the wedge a bent arm opens behind
    // it, between the sleeve's two halves (the inside of the bend closes by itself).
    b.ellipsoid({x, kElbowY, 0}, {0.079f, 0.079f, 0.079f}, 3, 3, kSuitUv, nullptr,
                {.lonFrom = 90, .lonTo = 270});
    b.setBone(bone(side < 0 ? HumanBone::LowerArmL : HumanBone::LowerArmR));
    b.prism(x, 0, 0.84f, 1.08f, {0.07f, 0.07f}, {0.077f, 0.077f}, 6, kSuitUv, false, true);
    b.prism(x, 0, 0.80f, 0.85f, {0.074f, 0.074f}, {0.074f, 0.074f}, 6, kTrimUv, true, false);
    b.setBone(bone(side < 0 ? HumanBone::HandL : HumanBone::HandR));
    b.ellipsoid({x, 0.74f, 0.005f}, {0.062f, 0.075f, 0.058f}, 6, 4, kSkinUv);
}

void leg(PartBuilder& b, float side) {
    const float x = side * 0.112f;
    b.setBone(bone(side < 0 ? HumanBone::UpperLegL : HumanBone::UpperLegR));
    b.prism(x, 0, 0.38f, 0.76f, {0.1f, 0.1f}, {0.112f, 0.112f}, 6, kSuitUv, false, false);
    // The knee likewise, in front: a bent knee opens there.
    b.ellipsoid({x, kKneeY, 0}, {0.1f, 0.1f, 0.1f}, 3, 3, kSuitUv, nullptr, {.lonFrom = -90, .lonTo = 90});
    b.setBone(bone(side < 0 ? HumanBone::LowerLegL : HumanBone::LowerLegR));
    b.prism(x, 0, 0.12f, 0.41f, {0.088f, 0.088f}, {0.1f, 0.1f}, 6, kSuitUv, false, false);
    b.prism(x, 0, 0.08f, 0.14f, {0.092f, 0.092f}, {0.092f, 0.092f}, 6, kTrimUv, false, true);
    b.setBone(bone(side < 0 ? HumanBone::FootL : HumanBone::FootR));
    b.box({x, 0.06f, 0.035f}, {0.14f, 0.1f, 0.25f}, PartUv::solid(atlas::kShoe));
    b.box({x, 0.013f, 0.037f}, {0.15f, 0.026f, 0.265f}, PartUv::solid(atlas::kSole));
}

// A cap over the skull, its rim tilted so it rides high over the brow and low at the nape.
void skullCap(PartBuilder& b, const Vec3& radii, float tiltDegrees, float latFrom, const PartUv& uv,
              int segments = 10) {
    b.setTransform(glm::translate(eng::Mat4(1.0f), Vec3(0, figure::kHeadCentreY, 0)) *
                   glm::mat4_cast(eng::angleAxisDegrees(-tiltDegrees, eng::kRight)));
    b.ellipsoid({0, 0, 0}, radii, segments, 3, uv, nullptr, {.latFrom = latFrom});
    b.setTransform(eng::Mat4(1.0f));
}
} // namespace

eng::MeshPtr buildBodyMesh(float build) {
    PartBuilder b(true);
    const float w = build;
    b.setBone(bone(HumanBone::Hips));
    b.prism(0, 0, 0.64f, 0.86f, {0.215f * w, 0.145f}, {0.22f * w, 0.15f}, 8, kSuitUv, true, false);
    b.setBone(bone(HumanBone::Spine));
    b.prism(0, 0, 0.84f, 1.06f, {0.22f * w, 0.15f}, {0.23f * w, 0.155f}, 8, kSuitUv, false, false);
    b.setBone(bone(HumanBone::Chest));
    b.prism(0, 0, 1.04f, 1.36f, {0.23f * w, 0.155f}, {0.215f * w, 0.14f}, 8, kSuitUv, false, true);
    b.prism(0, 0, 1.35f, 1.41f, {0.1f, 0.09f}, {0.095f, 0.085f}, 8, kTrimUv, false, true);
    b.setBone(bone(HumanBone::Neck));
    b.prism(0, 0, 1.38f, 1.5f, {0.062f, 0.06f}, {0.062f, 0.06f}, 6, kSkinUv, false, false);
    arm(b, -1, w);
    arm(b, 1, w);
    leg(b, -1);
    leg(b, 1);
    return b.finish();
}

eng::MeshPtr buildHeadMesh() {
    PartBuilder b(false);
    const Vec3 c{0, figure::kHeadCentreY, 0};
    const Vec3 r{figure::kHeadRadius, 0.19f, 0.19f};
    // The front half shows the painted face projected straight on; the back half is
    // plain skin. Separate halves keep the two uv areas from smearing into each other.
    const auto face = [](const Vec3& d) { return atlas::kFace.at(0.5f - 0.5f * d.x, 0.5f - 0.5f * d.y); };
    b.ellipsoid(c, r, 6, 7, kSkinUv, face, {.lonFrom = -90, .lonTo = 90});
    b.ellipsoid(c, r, 6, 7, kSkinUv, nullptr, {.lonFrom = 90, .lonTo = 270});
    b.ellipsoid(c + Vec3(0, -0.02f, 0.185f), {0.032f, 0.028f, 0.03f}, 5, 3, kSkinUv);
    for (float side : {-1.0f, 1.0f})
        b.ellipsoid(c + Vec3(side * 0.195f, -0.005f, -0.01f), {0.03f, 0.05f, 0.04f}, 5, 3, kSkinUv);
    return b.finish();
}

eng::MeshPtr buildHairMesh(HairStyle style) {
    PartBuilder b(false);
    const Vec3 top{0, figure::kHeadCentreY, 0};
    const PartUv wear = PartUv::over(atlas::kPattern); // headwear takes the outfit's pattern
    switch (style) {
    case HairStyle::Crop:
        skullCap(b, {0.212f, 0.205f, 0.208f}, 32, 4, kHairUv);
        break;
    case HairStyle::Spiky:
        skullCap(b, {0.212f, 0.205f, 0.208f}, 32, 4, kHairUv);
        for (int i = 0; i < 5; ++i) {
            const float a = glm::radians(-60.0f + 30.0f * float(i));
            const Vec3 base = top + Vec3(0.11f * std::sin(a), 0.165f, 0.02f - 0.06f * std::cos(a));
            b.cone(base, 0.055f, base + Vec3(0.06f * std::sin(a), 0.11f, -0.05f), 4, kHairUv);
        }
        break;
    case HairStyle::Bun:
        skullCap(b, {0.212f, 0.205f, 0.208f}, 28, 4, kHairUv);
        b.ellipsoid(top + Vec3(0, 0.15f, -0.16f), {0.075f, 0.075f, 0.075f}, 6, 4, kHairUv);
        break;
    case HairStyle::Mohawk:
        skullCap(b, {0.205f, 0.197f, 0.2f}, 32, 10, kHairUv, 8);
        b.box(top + Vec3(0, 0.2f, -0.02f), {0.06f, 0.1f, 0.3f}, kHairUv);
        break;
    case HairStyle::Bob:
        skullCap(b, {0.215f, 0.208f, 0.21f}, 28, 4, kHairUv);
        b.ellipsoid(top + Vec3(0, -0.05f, -0.07f), {0.222f, 0.16f, 0.16f}, 8, 4, kHairUv);
        break;
    case HairStyle::Beanie:
        skullCap(b, {0.226f, 0.22f, 0.222f}, 26, 2, wear);
        b.ellipsoid(top + Vec3(0, 0.235f, -0.03f), {0.055f, 0.055f, 0.055f}, 6, 4,
                    PartUv::solid(atlas::kTrim));
        break;
    case HairStyle::Helmet:
        skullCap(b, {0.232f, 0.224f, 0.228f}, 24, 0, wear);
        b.box(top + Vec3(0, 0.1f, 0.215f), {0.3f, 0.026f, 0.09f}, PartUv::solid(atlas::kTrim));
        break;
    case HairStyle::Bandana:
        skullCap(b, {0.218f, 0.21f, 0.214f}, 30, 6, wear);
        b.ellipsoid(top + Vec3(0, 0.04f, -0.215f), {0.045f, 0.04f, 0.04f}, 5, 3, wear);
        b.cone(top + Vec3(0.02f, 0.03f, -0.22f), 0.03f, top + Vec3(0.07f, -0.12f, -0.27f), 4, wear);
        b.cone(top + Vec3(-0.02f, 0.03f, -0.22f), 0.03f, top + Vec3(-0.05f, -0.13f, -0.25f), 4, wear);
        break;
    case HairStyle::ChefHat:
        b.prism(0, 0, top.y + 0.09f, top.y + 0.2f, {0.205f, 0.2f}, {0.19f, 0.185f}, 10,
                PartUv::solid(atlas::kWhite), false, false);
        b.ellipsoid(top + Vec3(0, 0.26f, 0), {0.21f, 0.11f, 0.205f}, 10, 4, PartUv::solid(atlas::kWhite));
        break;
    }
    return b.finish();
}

eng::MeshPtr buildBibMesh() {
    PartBuilder b(false);
    // On the chest's flat front face, just proud of the tracksuit. u runs to the figure's
    // right (-x seen from the front is the viewer's right), so the number reads.
    b.quad({0, 0.08f, 0.143f}, {-0.08f, 0, 0}, {0, 0.042f, 0}, {0, 0, 1}, UvRect{0, 0, 1, 1});
    return b.finish();
}

} // namespace Quorrel
