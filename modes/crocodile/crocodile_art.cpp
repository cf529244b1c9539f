/*
 * Models the crocodile, the mat and the cushions from simple shapes and places them in a scene.
 * The mesh builders bake coloured parts into a single mesh, through add for primitives and
 * addPrism for flat slabs over a mouth outline, and meshObject puts such a mesh into the scene.
 * BuildCrocodile nests the pieces so that turning the head carries both jaws and the teeth, while
 * turning the jaw carries the upper half alone. The jaw constants shape the meshes and also place
 * the hinge and the tooth row, so a change to them moves these together.
 */
#include "modes/crocodile/crocodile_art.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "engine/ui/sdf.h"

namespace CrocodileDentist {

namespace {

using eng::Color;
using eng::Mesh;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;
namespace meshes = eng::meshes;

constexpr float kPi = 3.14159265f;

// The mouth's outline seen from above (x, z): straight sides from the hinge at z = 0 to
// zc, then a half ellipse out to the snout at zc + reach. Convex, clockwise from above.
std::vector<Vec2> mouthOutline(float halfWidth, float zc, float reach, int steps = 14) {
    // With 14 steps this gives 17 points: the two hinge corners and 15 on the curve, where t runs
    // from -90 to 90 degrees and t = 0 is the snout tip. The edge back along the hinge is not
    // stored; addPrism closes it by wrapping round.
    std::vector<Vec2> out{{-halfWidth, 0}};
    for (int i = 0; i <= steps; ++i) {
        const float t = -kPi * 0.5f + kPi * float(i) / float(steps);
        out.push_back({halfWidth * std::sin(t), zc + reach * std::cos(t)});
    }
    out.push_back({halfWidth, 0});
    return out;
}

// A slab between heights y0 and y1 over a convex outline, each face its own colour.
void addPrism(Mesh& m, const std::vector<Vec2>& outline, float y0, float y1, const Color& top,
              const Color& side, const Color& bottom) {
    // The mean of the corners lies inside a convex outline, so both caps can be fanned out from it
    // without triangles crossing the edge.
    Vec2 centre(0);
    for (const Vec2& p : outline)
        centre += p;
    centre /= float(outline.size());
    auto vertex = [&m](const Vec3& p, const Vec3& n, const Color& c) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.emplace_back(0, 0);
        m.colors.push_back(c);
        return static_cast<uint32_t>(m.positions.size() - 1);
    };
    // The vertex arrays run in parallel. A mesh that already has positions but lacks colours or
    // uvs is padded first, or the values pushed below would land on earlier vertices.
    if (m.colors.size() < m.positions.size()) m.colors.resize(m.positions.size(), Color{});
    if (m.uvs.size() < m.positions.size()) m.uvs.resize(m.positions.size(), Vec2(0));
    const size_t n = outline.size();
    for (const auto& [y, normal, colour] :
         {std::tuple{y1, eng::kUp, top}, std::tuple{y0, -eng::kUp, bottom}}) {
        const uint32_t c = vertex({centre.x, y, centre.y}, normal, colour);
        const uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (const Vec2& p : outline)
            vertex({p.x, y, p.y}, normal, colour);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t a = first + static_cast<uint32_t>(i),
                           b = first + static_cast<uint32_t>((i + 1) % n);
            // The bottom cap takes its corners in the opposite order, so that its front faces
            // down.
            if (normal.y > 0)
                m.indices.insert(m.indices.end(), {c, a, b});
            else
                m.indices.insert(m.indices.end(), {c, b, a});
        }
    }
    // The walls get four vertices of their own per edge instead of sharing the caps', which keeps
    // the normals flat and the rim sharp.
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % n];
        const Vec2 d = q - p;
        // Two equal corners make no wall, and normalising their zero difference would give NaN
        // normals.
        if (glm::length(d) < 1e-6f) continue;
        // Points outwards for this winding: the left side runs from (-w, 0) to (-w, zc), so d is
        // (0, zc) and the normal comes out along -x.
        const Vec3 out = glm::normalize(Vec3(-d.y, 0, d.x));
        const uint32_t a = vertex({p.x, y0, p.y}, out, side), b = vertex({p.x, y1, p.y}, out, side),
                       c = vertex({q.x, y1, q.y}, out, side), e = vertex({q.x, y0, q.y}, out, side);
        m.indices.insert(m.indices.end(), {a, c, b, a, e, c});
    }
    m.recalculateBounds();
    ++m.version;
}

// Bakes a copy of part into m, moved, turned, scaled and coloured. The callers pass unit-size
// primitives, so scale reads as real size: a ball of radius 1 takes it as its three half-axes.
void add(Mesh& m, const eng::MeshPtr& part, const Vec3& at, const Vec3& scale, const Color& c,
         const Vec3& euler = {0, 0, 0}) {
    m.append(*part, eng::trs(at, eng::eulerDegrees(euler), scale), &c);
}

// The material is white so that the vertex colours set the look. The position is local to the
// parent.
SceneObject* meshObject(eng::Scene& s, SceneObject* parent, const char* name, std::shared_ptr<Mesh> mesh,
                        const Vec3& at, bool shadow = false) {
    SceneObject* o = s.create(name, parent);
    o->setLocalPosition(at);
    auto* r = o->add<eng::MeshRenderer>(std::move(mesh), eng::makeMaterial({1, 1, 1, 1}));
    r->castShadow = shadow;
    return o;
}

// Mouth sizes in the head's space (metres).
constexpr float kJawHalfWidth = 0.5f, kJawStraight = 0.5f, kJawReach = 0.6f;
// The lower jaw's top is also the hinge height in BuildCrocodile, so the upper jaw, whose slab
// starts at its own y = 0, rests on it when shut.
constexpr float kLowerJawBottom = -0.12f, kLowerJawTop = 0.1f;
constexpr float kUpperJawThickness = 0.2f;

std::shared_ptr<Mesh> bodyMesh() {
    auto m = std::make_shared<Mesh>();
    const auto ball = meshes::sphere(1, 18, 12);
    const auto cone = meshes::cone(1, 1, 8);
    add(*m, ball, {0, 0.40f, -1.0f}, {0.78f, 0.40f, 1.25f}, Palette::skin);
    // Slightly narrower but lower than the skin, so the belly shows near the floor alone: at 0.15
    // m up its half-width is 0.64 against the skin's 0.61, at 0.30 m it is 0.74 against 0.755 and
    // hidden.
    add(*m, ball, {0, 0.30f, -0.95f}, {0.74f, 0.30f, 1.18f}, Palette::belly);
    add(*m, ball, {0, 0.36f, 0.05f}, {0.58f, 0.30f, 0.5f}, Palette::skin);
    // Two rows of ridges down the back.
    for (float z = -1.95f; z <= -0.05f; z += 0.3f) {
        // Maps z to -1..1 along the body ellipsoid, whose profile then gives the height of the
        // back. At z = -1.05, along is -0.04 and the back is about 0.80 high. These numbers repeat
        // the body's centre and half-axes and must follow them.
        const float along = (z + 1.0f) / 1.25f;
        const float y = 0.40f + 0.40f * std::sqrt(std::max(0.0f, 1 - along * along)) - 0.05f;
        for (float x : {-0.22f, 0.22f})
            add(*m, cone, {x, y + 0.05f, z}, {0.09f, 0.15f, 0.09f}, Palette::skinDark);
    }
    // The tail: shrinking lumps curling a little to the side.
    for (int i = 0; i < 6; ++i) {
        // The sideways offset grows with the square, from 0 to 0.5 m at the sixth lump. Lumps sit
        // 0.3 apart with a half-length of 0.32, so they overlap without gaps. The width loses 0.05
        // a step and would turn negative from an eighth lump on.
        const float f = float(i);
        add(*m, ball, {0.04f * f * f * 0.5f, 0.26f - 0.025f * f, -2.15f - 0.3f * f},
            {0.34f - 0.05f * f, 0.22f - 0.03f * f, 0.32f}, Palette::skin);
        add(*m, cone, {0.04f * f * f * 0.5f, 0.45f - 0.055f * f, -2.15f - 0.3f * f},
            {0.06f, 0.11f - 0.01f * f, 0.06f}, Palette::skinDark);
    }
    // Four stubby legs with round feet and white claws.
    for (float z : {-0.35f, -1.65f})
        for (float side : {-1.0f, 1.0f}) {
            add(*m, ball, {side * 0.7f, 0.22f, z}, {0.2f, 0.22f, 0.22f}, Palette::skin);
            add(*m, ball, {side * 0.8f, 0.06f, z + 0.08f}, {0.2f, 0.07f, 0.26f}, Palette::skinDark);
            for (float c : {-0.09f, 0.0f, 0.09f})
                add(*m, ball, {side * 0.8f + c, 0.05f, z + 0.32f}, Vec3(0.035f), Palette::tooth);
        }
    return m;
}

// The gums are inset by 0.16 at the sides, to a half-width of 0.34. That leaves a skin-coloured
// rim out to 0.5, on which the default tooth row stands at 0.41.
std::shared_ptr<Mesh> lowerJawMesh() {
    auto m = std::make_shared<Mesh>();
    addPrism(*m, mouthOutline(kJawHalfWidth, kJawStraight, kJawReach), kLowerJawBottom, kLowerJawTop,
             Palette::skin, Palette::skin, Palette::belly);
    // The pink inside of the mouth and the tongue.
    addPrism(*m, mouthOutline(kJawHalfWidth - 0.16f, kJawStraight, kJawReach - 0.18f), kLowerJawTop,
             kLowerJawTop + 0.012f, Palette::gums, Palette::gums, Palette::gums);
    // A flattened ball centred near the jaw's surface: its lower half is buried and about 0.05 m
    // shows.
    add(*m, meshes::sphere(1, 14, 8), {0, kLowerJawTop + 0.01f, 0.42f}, {0.22f, 0.045f, 0.36f},
        Palette::tongue);
    // The throat, dark at the back of the mouth between the jaws.
    add(*m, meshes::sphere(1, 14, 8), {0, kLowerJawTop + 0.05f, 0.04f}, {0.36f, 0.09f, 0.06f},
        Palette::throat);
    return m;
}

// Built in the jaw's own space, with the hinge line at z = 0 and the biting face at y = 0, so that
// turning the object opens the mouth.
std::shared_ptr<Mesh> upperJawMesh() {
    auto m = std::make_shared<Mesh>();
    const auto ball = meshes::sphere(1, 16, 10);
    addPrism(*m, mouthOutline(kJawHalfWidth, kJawStraight, kJawReach), 0, kUpperJawThickness, Palette::skin,
             Palette::skin, Palette::skin);
    // The skull's bulge behind, with the big eyes on it.
    add(*m, ball, {0, 0.16f, 0.22f}, {0.5f, 0.22f, 0.36f}, Palette::skin);
    for (float side : {-1.0f, 1.0f}) {
        add(*m, ball, {side * 0.25f, 0.34f, 0.18f}, Vec3(0.15f), Palette::skin);
        add(*m, ball, {side * 0.25f, 0.38f, 0.24f}, Vec3(0.125f), Palette::eyeWhite);
        // Each layer of the eye must stick out of the one before to be seen: the pupil's front is
        // at z = 0.40, the white's at 0.365.
        add(*m, ball, {side * 0.24f, 0.41f, 0.34f}, Vec3(0.06f), Palette::pupil);
        add(*m, ball, {side * 0.22f, 0.44f, 0.375f}, Vec3(0.018f), Palette::eyeWhite);
        // Nostrils on the snout.
        add(*m, ball, {side * 0.11f, kUpperJawThickness, kJawStraight + kJawReach - 0.1f}, Vec3(0.04f),
            Palette::pupil);
    }
    // A row of small upper teeth hanging from the rim.
    const auto cone = meshes::cone(1, 1, 8);
    for (int i = 0; i < 10; ++i) {
        // Ten teeth span nine gaps from -99 to 99 degrees. Past 90 the cosine turns negative, so
        // the end teeth sit a little behind the start of the curve, at z = 0.42.
        const float t = -kPi * 0.55f + kPi * 1.1f * float(i) / 9.0f;
        add(*m, cone, {0.4f * std::sin(t), -0.035f, kJawStraight + 0.5f * std::cos(t)},
            {0.035f, 0.07f, 0.035f}, Palette::tooth, {180, 0, 0});
    }
    return m;
}

// The pink roof of the mouth, under the upper jaw: it faces the floor, so it glows a
// little of its own to stay pink in the shade.
std::shared_ptr<Mesh> palateMesh() {
    auto m = std::make_shared<Mesh>();
    // Hangs just below the jaw's underside, inset by 0.04 so that a rim of skin frames it.
    addPrism(*m, mouthOutline(kJawHalfWidth - 0.04f, kJawStraight, kJawReach - 0.04f), -0.012f, 0,
             Palette::gums, Palette::gums, Palette::gums);
    return m;
}

// The origin is at the tooth's base, so an object's position is where the tooth stands. The shaft
// reaches 0.09 m and the rounded tip 0.135 m.
std::shared_ptr<Mesh> toothMesh() {
    auto m = std::make_shared<Mesh>();
    add(*m, meshes::cylinder(1, 1, 12), {0, 0.045f, 0}, {0.052f, 0.09f, 0.052f}, Palette::tooth);
    add(*m, meshes::sphere(1, 12, 8), {0, 0.09f, 0}, {0.052f, 0.045f, 0.052f}, Palette::tooth);
    return m;
}

} // namespace

CrocodileParts BuildCrocodile(eng::Scene& scene, const CrocodileLook& look) {
    CrocodileParts parts;
    parts.root = scene.create("Crocodile");
    // The sizes in look are set on children below, so they are before scaling: a scale of 2 puts
    // the default neck pivot at 0.6 m.
    parts.root->setLocalScale(Vec3(look.scale));
    meshObject(scene, parts.root, "CrocodileBody", bodyMesh(), {0, 0, 0}, true);

    parts.head = scene.create("Head", parts.root);
    parts.head->setLocalPosition({0, look.headHeight, look.headForward});
    meshObject(scene, parts.head, "LowerJaw", lowerJawMesh(), {0, 0, 0});
    parts.jaw = scene.create("Jaw", parts.head);
    parts.jaw->setLocalPosition({0, kLowerJawTop, 0.02f});
    meshObject(scene, parts.jaw, "UpperJaw", upperJawMesh(), {0, 0, 0});
    SceneObject* palate = meshObject(scene, parts.jaw, "Palate", palateMesh(), {0, 0, 0});
    // The glow belongs to the material, so the palate needs an object of its own; as part of the
    // upper jaw's mesh it would make the skin glow too.
    palate->get<eng::MeshRenderer>()->material->emissive = {0.45f, 0.2f, 0.24f, 1};

    SceneObject* row = scene.create("Teeth", parts.head);
    const auto mesh = toothMesh();
    const int n = std::max(1, look.teeth);
    const float arc = look.toothRowArc * kPi / 180.0f;
    for (int i = 0; i < n; ++i) {
        // The default 12 teeth over 210 degrees run from -105 to 105, about 19 degrees apart. A
        // single tooth goes to the front middle, as n - 1 would divide by zero.
        const float t = n == 1 ? 0.0f : -arc * 0.5f + arc * float(i) / float(n - 1);
        SceneObject* tooth = scene.create("Tooth" + std::to_string(i), row);
        // The default base height of 0.08 is 0.02 below the jaw's top, so the teeth are sunk in
        // and show no gap.
        tooth->setLocalPosition({look.toothRowWidth * std::sin(t), look.toothRaisedY,
                                 kJawStraight + look.toothRowReach * std::cos(t)});
        // The mesh is shared, but each tooth has its own material, so one can be tinted without
        // the others.
        tooth->add<eng::MeshRenderer>(mesh, eng::makeMaterial({1, 1, 1, 1}));
        auto* hit = tooth->add<eng::BoxCollider>(look.toothHitBox);
        // The default box, 0.22 high and centred at 0.088, reaches from -0.022 to 0.198 and so
        // covers the whole tooth with room above.
        hit->setCenter({0, look.toothHitBox.y * 0.4f, 0});
        hit->setTrigger(true);
        parts.teeth.push_back(tooth);
    }
    parts.root->add<eng::Animator>(eng::AnimLibrary::global().controller("Crocodile"));
    return parts;
}

void BuildFloorAndMat(eng::Scene& scene, float matRadius) {
    SceneObject* floor = scene.create("Floor");
    floor->add<eng::MeshRenderer>(meshes::plane({60, 60}), eng::makeMaterial(Palette::floor));
    SceneObject* ground = scene.create("Ground");
    // Half the box's thickness down, which puts its top at y = 0, level with the visible floor.
    ground->setPosition({0, -0.5f, 0});
    ground->add<eng::BoxCollider>(Vec3(60, 1, 60));
    SceneObject* mat = scene.create("Mat");
    // Lifted 4 mm, since two surfaces at the same height would flicker through each other.
    mat->setPosition({0, 0.004f, 0});
    auto matMaterial = eng::makeMaterial({1, 1, 1, 1});
    matMaterial->texture = MatImage();
    // The plane is a square; its corners blend into the floor because MatImage paints them in the
    // floor's colour.
    mat->add<eng::MeshRenderer>(meshes::plane({matRadius * 2, matRadius * 2}), std::move(matMaterial));
}

// A flattened ball on a low cylinder gives the cushion a domed top, 0.14 m above its position at
// the middle.
SceneObject* BuildCushion(eng::Scene& scene, const Vec3& at) {
    auto m = std::make_shared<Mesh>();
    add(*m, meshes::cylinder(1, 1, 18), {0, 0.05f, 0}, {0.42f, 0.1f, 0.42f}, Palette::cushion);
    add(*m, meshes::sphere(1, 18, 6), {0, 0.1f, 0}, {0.4f, 0.04f, 0.4f}, Palette::cushion);
    SceneObject* o = meshObject(scene, nullptr, "Cushion", std::move(m), at);
    o->setPosition(at);
    return o;
}

// Paints from back to front, each fill covering the ones before, so the order matters. Shapes are
// signed distances, negative inside. Sizes derive from the image's: at 512 the disc's radius is
// 254 pixels, which leaves a 2 pixel margin.
std::shared_ptr<eng::Image> MatImage(int size) {
    auto img = std::make_shared<eng::Image>(size, size);
    eng::sdf::Painter paint(*img);
    const Vec2 c(float(size) * 0.5f);
    const float r = float(size) * 0.5f - 2;
    // A constant -1 counts as inside everywhere, so this fills the whole image.
    paint.fill([](Vec2) { return -1.0f; }, Palette::floor);
    paint.fill([&](Vec2 p) { return eng::sdf::circle(p, c, r); }, Palette::mat);
    const float ringWidth = float(size) / 90.0f;
    for (float f : {0.93f, 0.62f})
        paint.fill([&](Vec2 p) { return eng::sdf::ring(p, c, r * f, ringWidth); }, Palette::matRing);
    // Dots between the rings, like a play mat's.
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * kPi * float(i) / 16.0f;
        // 0.775 is midway between the rings at 0.62 and 0.93; move it along with them.
        const Vec2 d = c + Vec2(std::cos(a), std::sin(a)) * (r * 0.775f);
        paint.fill([&](Vec2 p) { return eng::sdf::circle(p, d, ringWidth * 1.6f); }, Palette::matRing);
    }
    return img;
}

} // namespace CrocodileDentist
