/*
 * Paints a contestant's picture on the CPU with a small triangle rasteriser. paintPortrait fetches
 * the skin's look, atlas and bib plate, then has rasterise draw the body, head, hair and bib into
 * one shared Target, whose depth buffer settles which part is in front. The target is larger than
 * the picture by kSupersample on both axes, and the last step averages each block of samples into
 * one pixel with soft alpha. The projection is orthographic, so depth does not change a part's
 * size.
 */
#include "gameplay/avatar/avatar_portrait.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/render/mesh.h"
#include "gameplay/avatar/avatar_look.h"
#include "gameplay/avatar/avatar_texture.h"
#include "gameplay/avatar/figure_mesh.h"

namespace Quorrel {

namespace {

using eng::Vec2;
using eng::Vec3;

// A 160 by 160 picture is drawn at 320 by 320, so a pixel averages four samples and its alpha is
// 0, 63, 127, 191 or 255.
constexpr int kSupersample = 2;
const Vec3 kToLight = glm::normalize(Vec3(0.45f, 0.8f, 0.55f)); // the stage's warm key, above-front-left
constexpr float kAmbient = 0.58f, kDiffuse = 0.5f;

// Where a bone sits in the standing pose (metres, figure root space).
Vec3 bindPosition(const eng::SkeletonDef& skeleton, eng::HumanBone bone) {
    Vec3 p{0, 0, 0};
    // Sums local offsets from the bone up to the root, where a negative parent ends the walk.
    // Rotations are not applied, so this holds only while the pose leaves the bones unrotated.
    for (int i = static_cast<int>(bone); i >= 0; i = skeleton.bones[static_cast<size_t>(i)].parent)
        p += skeleton.bones[static_cast<size_t>(i)].position;
    return p;
}

// Row-major buffers of w * h samples. depth and colour count only where covered is set, so the
// zero-filled depth needs no far value.
struct Target {
    int w, h;
    std::vector<float> depth; // larger is nearer the viewer
    std::vector<Vec3> colour;
    std::vector<uint8_t> covered;
};

// Draws a mesh placed at offset, turned by yaw about the figure's axis, seen from the front.
void rasterise(Target& t, const eng::Mesh& mesh, const Vec3& offset, const eng::Image& texture,
               const glm::mat3& turn, float scale, float top) {
    const auto project = [&](const Vec3& world) {
        // The viewer looks at the figure's front (along -z): its -x is the viewer's right.
        return Vec3(t.w * 0.5f - world.x * scale, (top - world.y) * scale, world.z);
    };
    std::vector<Vec3> screen(mesh.positions.size());
    std::vector<Vec3> normals(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // The offset goes in before the turn, so the head and bib swing round the figure's axis
        // together with the body.
        screen[i] = project(turn * (mesh.positions[i] + offset));
        normals[i] = turn * mesh.normals[i];
    }
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const uint32_t ia = mesh.indices[k], ib = mesh.indices[k + 1], ic = mesh.indices[k + 2];
        const Vec3 a = screen[ia], b = screen[ib], c = screen[ic];
        // Signed area in pixels: both screen axes run opposite to the world's (a half
        // turn), so a face looking at the viewer keeps its positive winding.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Drops back faces and triangles without area, which also keeps the divisions by area
        // below from dividing by zero.
        if (area <= 0) continue;
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))),
                  x1 = std::min(t.w - 1, int(std::ceil(std::max({a.x, b.x, c.x})))),
                  y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))),
                  y1 = std::min(t.h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p{x + 0.5f, y + 0.5f};
                // Corner weights at the sample's centre, summing to 1. A weight of zero counts as
                // inside, so neighbouring triangles leave no gap along a shared edge.
                const float wa = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area,
                            wb = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area,
                            wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float z = wa * a.z + wb * b.z + wc * c.z;
                const size_t at = static_cast<size_t>(y) * t.w + x;
                // On equal depth the surface drawn first stays.
                if (t.covered[at] && z <= t.depth[at]) continue;
                const Vec2 uv =
                    mesh.uvs.empty() ? Vec2(0, 0) : mesh.uvs[ia] * wa + mesh.uvs[ib] * wb + mesh.uvs[ic] * wc;
                const Vec3 n = glm::normalize(normals[ia] * wa + normals[ib] * wb + normals[ic] * wc);
                const eng::Color tex = sampleImage(texture, uv);
                const float light = kAmbient + kDiffuse * std::max(0.0f, glm::dot(n, kToLight));
                t.depth[at] = z;
                t.colour[at] = Vec3(tex.r, tex.g, tex.b) * light;
                t.covered[at] = 1;
            }
    }
}

} // namespace

std::shared_ptr<eng::Image> paintPortrait(int32_t skinId, int32_t outfitId, const PortraitView& view) {
    const int w = std::max(1, view.width) * kSupersample, h = std::max(1, view.height) * kSupersample;
    Target t{w, h, std::vector<float>(size_t(w) * h), std::vector<Vec3>(size_t(w) * h),
             std::vector<uint8_t>(size_t(w) * h)};
    const SkinLook look = skinLook(skinId);
    const eng::SkeletonDef skeleton = eng::humanoidSkeleton();
    const auto atlas = AvatarTextures::global().atlasFor(skinId, outfitId);
    const auto bib = AvatarTextures::global().bib(view.bibNumber);
    const glm::mat3 turn = glm::mat3_cast(eng::angleAxisDegrees(view.yaw, Vec3(0, 1, 0)));
    // Samples per metre: by default 320 / (1.9 - 0.98), about 348. The floor covers a top that is
    // level with or under the bottom.
    const float scale = float(h) / std::max(0.01f, view.top - view.bottom);
    const Vec3 head = bindPosition(skeleton, eng::HumanBone::Head);
    const Vec3 chest = bindPosition(skeleton, eng::HumanBone::Chest);
    rasterise(t, *buildBodyMesh(look.build), {0, 0, 0}, *atlas, turn, scale, view.top);
    // Head and hair are modelled around the head bone and the bib around the chest bone, while the
    // body is already in root space.
    rasterise(t, *buildHeadMesh(), head, *atlas, turn, scale, view.top);
    rasterise(t, *buildHairMesh(look.hairStyle), head, *atlas, turn, scale, view.top);
    rasterise(t, *buildBibMesh(), chest, *bib, turn, scale, view.top);

    // Down to the picture's size, averaging coverage so the edges are soft.
    auto img = std::make_shared<eng::Image>(view.width, view.height);
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            Vec3 sum{0, 0, 0};
            int n = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const size_t at = size_t(y * kSupersample + sy) * w + size_t(x * kSupersample + sx);
                    // Only covered samples enter the average, so the background never darkens the
                    // rim: one covered sample of four keeps its full colour and gets alpha 63.
                    if (!t.covered[at]) continue;
                    sum += t.colour[at];
                    ++n;
                }
            if (n == 0) continue;
            // The light factor can reach 0.58 + 0.5 = 1.08, so the colour must be clamped before
            // it is narrowed to a byte.
            const Vec3 c = glm::clamp(sum / float(n), Vec3(0), Vec3(1));
            uint8_t* p = img->pixel(x, y);
            p[0] = uint8_t(c.x * 255 + 0.5f);
            p[1] = uint8_t(c.y * 255 + 0.5f);
            p[2] = uint8_t(c.z * 255 + 0.5f);
            p[3] = uint8_t(255 * n / (kSupersample * kSupersample));
        }
    return img;
}

} // namespace Quorrel
