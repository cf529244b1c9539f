/*
 * Cuts a candy's flat outline into wedge-shaped slabs and hangs them, with a touch collider,
 * groove triggers and crack decals, under one inactive root. Plate and shape take the same path:
 * wedgeBounds picks the cuts, SampleAngles the rays, splitWedge halves each wedge and fragment
 * makes the objects. One seeded generator drives the cuts, so the same input gives the same
 * fragments. The child names must match those the controller's EditorInit looks up.
 */
#include "modes/dalgona/candy_builder.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "modes/dalgona/aim_cursor.h"
#include "modes/dalgona/candy_art.h"

namespace Dalgona_Candy {

using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kCrackSize[2] = {0.8f, 0.4f}; // metres
constexpr float kGrooveDepth = 0.04f;         // the groove's front sits behind the plate's
// Shifted along +z, away from the viewer: a box 0.04 deep then spans z from -0.01 to 0.03.
constexpr float kGrooveBack = 0.01f;
constexpr float kPieceTriggerDepth = 0.08f;

// Jittered wedge bounds over a full turn from a random start.
std::vector<float> wedgeBounds(eng::Random& rnd, int count) {
    // Returns count + 1 rising angles; wedge k lies between entries k and k + 1. Jitter stays
    // within 0.3 of a wedge, so bounds cannot cross: of 10 wedges of 36 degrees, none gets
    // narrower than 14.4. The first and last take no jitter, which keeps them one turn apart and
    // closes the ring.
    const float start = rnd.range(0.0f, kTwoPi);
    std::vector<float> b;
    for (int k = 0; k <= count; ++k) {
        const float jitter = (k == 0 || k == count) ? 0.0f : rnd.range(-0.3f, 0.3f) * kTwoPi / float(count);
        b.push_back(start + kTwoPi * float(k) / float(count) + jitter);
    }
    return b;
}

Vec2 average(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    Vec2 s{0, 0};
    for (const Vec2& p : a)
        s += p;
    for (const Vec2& p : b)
        s += p;
    return s / float(a.size() + b.size());
}

void fragment(eng::SceneObject* part, const std::string& name, const std::vector<Vec2>& in,
              const std::vector<Vec2>& out, const eng::MaterialPtr& material) {
    // The object sits at the mean of its points, so the fragment turns about its own middle. The
    // uv still follows the plane position (x from -1..1 maps to 0..1), so the honeycomb runs on
    // across neighbouring fragments.
    const Vec2 origin = average(in, out);
    eng::SceneObject* f = part->createChild(name);
    f->setLocalPosition({origin, 0});
    f->add<eng::MeshRenderer>(
        SlabBetween(in, out, origin, CandyDims::plateThickness, 0.5f / CandyDims::discRadius), material);
}

// A wedge between two curves, split along a wavy line between them.
void splitWedge(eng::SceneObject* part, const std::string& name, eng::Random& rnd,
                const std::vector<float>& angles, const std::vector<Vec2>& in, const std::vector<Vec2>& out,
                float lo, float hi, const eng::MaterialPtr& material) {
    // The cut must stay between the curves, so split plus or minus wave has to stay within 0..1:
    // the plate's 0.3..0.6 with a wave of at most 0.07 gives 0.23..0.67.
    const float split = rnd.range(lo, hi), wave = rnd.range(0.03f, 0.07f), phase = rnd.range(0.0f, kTwoPi);
    std::vector<Vec2> mid;
    for (size_t i = 0; i < angles.size(); ++i) {
        const float t = float(i) / float(std::max<size_t>(1, angles.size() - 1));
        mid.push_back(in[i] + (out[i] - in[i]) * (split + wave * std::sin(phase + t * 7.0f)));
    }
    // Both halves share the mid points, so they fit together without a gap.
    fragment(part, name + "_a", in, mid, material);
    fragment(part, name + "_b", mid, out, material);
}

} // namespace

CandyMaterials CandyMaterials::Make() {
    CandyMaterials m;
    m.plate = eng::makeMaterial({1, 1, 1, 1});
    m.plate->texture = HoneycombImage();
    m.groove = eng::makeMaterial(Palette::groove);
    for (uint32_t i = 0; i < 3; ++i) {
        auto c = eng::makeMaterial({1, 1, 1, 1}, false);
        c->texture = CrackImage(101 + i * 7919);
        c->transparent = true;
        c->doubleSided = true;
        m.cracks.push_back(c);
    }
    return m;
}

DalgonaCandy_CandyController* BuildCandy(eng::Scene& scene, eng::SceneObject* parent, const CandyShape& shape,
                                         const CandyMaterials& materials, const Vec3& candyCentre,
                                         const CandyBuildDef& def) {
    const Outline& o = shape.outline;
    const float halfGroove = CandyDims::grooveWidth * 0.5f;
    // The plate draws from this generator before the shape does, so changing baseFragments also
    // moves the shape's cuts.
    eng::Random rnd(def.seed);

    eng::SceneObject* root = scene.create("Candy_" + shape.name, parent);
    // Inactive while it is built: its parts wake on the first activation, after EditorInit.
    root->setActive(false);
    // Local x is the screen's right, y up, -z toward the camera.
    root->setPosition(candyCentre);
    root->setEuler({0, 90, 0});

    // The plate around the groove, out to the disc's rim.
    eng::SceneObject* base = root->createChild("Base");
    const std::vector<float> bb = wedgeBounds(rnd, def.baseFragments);
    for (int k = 0; k < def.baseFragments; ++k) {
        const std::vector<float> angles = SampleAngles(o, bb[k], bb[k + 1], halfGroove);
        std::vector<Vec2> in, out;
        for (float a : angles) {
            in.push_back(EdgePoint(o, a, halfGroove));
            // Cast from the outline's centre, not the disc's, so both points lie on one ray. For
            // the umbrella the two centres are 0.42 m apart.
            out.push_back(DiscHit(o.centre, a, CandyDims::discRadius));
        }
        splitWedge(base, "Base_" + std::to_string(k), rnd, angles, in, out, 0.3f, 0.6f, materials.plate);
    }
    base->add<DalgonaCandy_PhysicController>();

    // The shape inside the groove.
    eng::SceneObject* inner = root->createChild("Inner");
    const std::vector<float> ib = wedgeBounds(rnd, def.innerFragments);
    for (int k = 0; k < def.innerFragments; ++k) {
        const std::vector<float> angles = SampleAngles(o, ib[k], ib[k + 1], -halfGroove);
        std::vector<Vec2> in, out;
        for (float a : angles) {
            // The centre is repeated once per angle because splitWedge pairs the two curves by
            // index.
            in.push_back(o.centre);
            out.push_back(EdgePoint(o, a, -halfGroove));
        }
        splitWedge(inner, "Inner_" + std::to_string(k), rnd, angles, in, out, 0.4f, 0.6f, materials.plate);
    }
    inner->add<DalgonaCandy_PhysicController>();

    // The shape's collider: a flat fan a little inside the groove, in the candy's plane.
    eng::SceneObject* col = root->createChild("Inner_Collider");
    col->setTag("Star");
    col->setLayer(DalgonaCandy_AimCursor::kTouchLayer);
    auto mesh = std::make_shared<eng::PhysicsMesh>();
    std::vector<Vec2> rim;
    // An inset of 0.045 m is 0.02 m past the groove's inner edge at 0.025 m, so a narrow band of
    // the shape stays outside the collider. The angles span a full turn, so the last rim point
    // falls on the first.
    for (float a : SampleAngles(o, 0, kTwoPi, -CandyDims::colliderInset))
        rim.push_back(EdgePoint(o, a, -CandyDims::colliderInset));
    FanTriangles(o.centre, rim, mesh->vertices, mesh->indices);
    col->add<eng::MeshCollider>(mesh, false);

    // The groove: pieces end to end along the outline.
    eng::SceneObject* st = root->createChild("st");
    st->add<DalgonaCandy_CandyLayer>()->live = def.grooveLive;
    int index = 0;
    for (const GrooveSegment& g : GrooveLayout(o, CandyDims::pieceLength)) {
        eng::SceneObject* p = st->createChild("Piece_" + std::to_string(index++));
        p->setTag("Path");
        p->setLayer(DalgonaCandy_AimCursor::kTouchLayer);
        p->setLocalPosition({g.centre, 0});
        p->setLocalEuler({0, 0, g.angle});
        p->add<eng::BoxCollider>(Vec3(g.length, CandyDims::grooveWidth, kPieceTriggerDepth))
            ->setTrigger(true);
        // Drawn a little longer than it is, so corners close.
        p->add<eng::MeshRenderer>(
            OffsetBox({g.length + CandyDims::grooveWidth * 0.3f, CandyDims::grooveWidth, kGrooveDepth},
                      {0, 0, kGrooveBack}),
            materials.groove);
    }

    // Crack decals, hidden until the needle strikes the shape.
    eng::SceneObject* cracks = root->createChild("Cracks");
    for (size_t i = 0; i < materials.cracks.size(); ++i) {
        eng::SceneObject* c = cracks->createChild("Crack_" + std::to_string(i));
        c->add<eng::MeshRenderer>(eng::meshes::quad({kCrackSize[0], kCrackSize[1]}), materials.cracks[i]);
        c->setActive(false);
    }

    auto* candy = root->add<DalgonaCandy_CandyController>();
    // Runs last because it gathers the children and their components as they are now, and before
    // activation because onCreate reads the parts it finds.
    candy->EditorInit();
    return candy;
}

} // namespace Dalgona_Candy
