/*
 * Paints textures pixel by pixel and builds meshes from computed geometry. HoneycombImage writes
 * its pixels directly, while CrackImage and HandImage blend through put, the crack by way of disc.
 * SlabBetween feeds its faces to MeshBuilder, and OffsetBox and NeedleMesh place engine primitives
 * with transforms. These return a new image or mesh, whereas FanTriangles appends to the caller's
 * arrays.
 */
#include "modes/dalgona/candy_art.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/random.h"

namespace Dalgona_Candy {

using eng::Vec2;
using eng::Vec3;

namespace {

void put(eng::Image& img, int x, int y, eng::Color c) {
    // Pixels outside the image are dropped here, so disc can be given a circle that crosses the
    // border.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = img.pixel(x, y);
    // Over-blend onto what is there.
    const float a = c.a, inv = 1 - a;
    const float da = p[3] / 255.0f;
    // Colours are stored without being multiplied by alpha, so the blend is divided by the
    // resulting alpha: half-opaque white over half-opaque black gives alpha 0.75 and a colour of
    // 0.5 / 0.75, about 0.67. At alpha 0 the division is skipped.
    const float oa = a + da * inv;
    auto ch = [&](float s, uint8_t d) {
        return oa > 0 ? uint8_t(std::clamp((s * a + d / 255.0f * da * inv) / oa, 0.0f, 1.0f) * 255)
                      : uint8_t(0);
    };
    p[0] = ch(c.r, p[0]);
    p[1] = ch(c.g, p[1]);
    p[2] = ch(c.b, p[2]);
    p[3] = uint8_t(std::clamp(oa, 0.0f, 1.0f) * 255);
}

void disc(eng::Image& img, Vec2 c, float r, eng::Color col) {
    for (int y = int(c.y - r - 1); y <= int(c.y + r + 1); ++y)
        for (int x = int(c.x - r - 1); x <= int(c.x + r + 1); ++x) {
            const float d = glm::length(Vec2(float(x) + 0.5f, float(y) + 0.5f) - c);
            // Softens the edge over one pixel: with r = 3, cover is 1 up to distance 2.5, 0.5 at 3
            // and 0 from 3.5.
            const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover > 0) put(img, x, y, {col.r, col.g, col.b, col.a * cover});
        }
}

eng::Color mix(eng::Color a, eng::Color b, float t) {
    return {eng::lerp(a.r, b.r, t), eng::lerp(a.g, b.g, t), eng::lerp(a.b, b.b, t), eng::lerp(a.a, b.a, t)};
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 e = b - a;
    // Clamping to the ends gives a segment round caps, and the small floor avoids a division by
    // zero when both ends are the same point.
    const float t = std::clamp(glm::dot(p - a, e) / std::max(1e-9f, glm::dot(e, e)), 0.0f, 1.0f);
    return glm::length(p - (a + e * t));
}

} // namespace

std::shared_ptr<eng::Image> HoneycombImage(int size) {
    auto img = std::make_shared<eng::Image>(size, size);
    const eng::Color light = eng::Color::rgb(0xf0b561), mid = Palette::caramel,
                     dark = eng::Color::rgb(0xa8641f), toast = eng::Color::rgb(0x8a4f17);
    const float cell = float(size) / 26.0f; // hexagon spacing in pixels
    const float rowH = cell * 0.8660254f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            // Nearest centre of a hexagonal lattice, and the second nearest, for the walls.
            float d1 = 1e9f, d2 = 1e9f;
            uint32_t id = 0;
            const int row = int(p.y / rowH);
            for (int r = row - 1; r <= row + 1; ++r) {
                const float off = (r & 1) ? cell * 0.5f : 0.0f;
                // Row and column are estimates, as odd rows are shifted by half a cell; searching
                // one step either way makes up for the rounding.
                const int col = int((p.x - off) / cell);
                for (int c = col - 1; c <= col + 1; ++c) {
                    const Vec2 centre{float(c) * cell + off, float(r) * rowH};
                    const float d = glm::length(p - centre);
                    if (d < d1) {
                        d2 = d1;
                        d1 = d;
                        id = uint32_t(r * 977 + c * 131);
                    } else if (d < d2)
                        d2 = d;
                }
            }
            // Where two cells meet, their centres are equally far, so d2 - d1 is 0. At size 520 a
            // cell is 20 pixels, and the wall has faded out once the difference reaches 3.6.
            const float wall = std::clamp((d2 - d1) / (cell * 0.18f), 0.0f, 1.0f); // 0 at a wall
            // The top 8 bits of a wrapping product, scaled to 0..1. The id is the same for all
            // pixels of a cell, so the whole cell gets one shade.
            const float hash = float((id * 2654435761u) >> 24) / 255.0f;
            eng::Color c = mix(dark, mix(mid, light, 0.35f + 0.5f * hash), wall);
            // A few cells are open bubbles: darker pits with a light lip.
            if (hash > 0.82f && d1 < cell * 0.3f) c = mix(dark, c, d1 / (cell * 0.3f) * 0.6f);
            // Browner toward the rim of the disc.
            const float r = glm::length(p / float(size) - Vec2(0.5f)) * 2;
            // r is 1 at the middle of each side. Browning starts at 0.82, reaches its limit of 55%
            // at 1 and stays there into the corners.
            c = mix(c, toast, std::clamp((r - 0.82f) / 0.18f, 0.0f, 1.0f) * 0.55f);
            uint8_t* px = img->pixel(x, y);
            px[0] = uint8_t(c.r * 255), px[1] = uint8_t(c.g * 255), px[2] = uint8_t(c.b * 255), px[3] = 255;
        }
    return img;
}

std::shared_ptr<eng::Image> CrackImage(uint32_t seed, int width, int height) {
    auto img = std::make_shared<eng::Image>(width, height);
    // The random numbers all come from this one generator, so adding or moving a draw changes the
    // crack that a seed gives.
    eng::Random rnd(seed);
    const eng::Color ink = eng::Color::rgb(0x3b1d08, 0.95f), lip = eng::Color::rgb(0xfff0c8, 0.55f);
    const Vec2 mid{float(width) * 0.5f, float(height) * 0.5f};
    // A jagged line through the middle, thickest at the strike, and a few branches.
    auto walk = [&](Vec2 from, float dirDeg, float length, float thick) {
        Vec2 p = from;
        float a = dirDeg;
        const int steps = int(length / 6.0f);
        for (int i = 0; i < steps; ++i) {
            a += rnd.range(-28.0f, 28.0f);
            // Pulling back 35% after a turn of at most 28 degrees keeps the heading within 52
            // degrees of dirDeg, since 0.65 * (52 + 28) = 52, so the crack cannot double back.
            a = eng::lerp(a, dirDeg, 0.35f);
            const Vec2 q = p + 6.0f * Vec2(std::cos(a * 0.0174533f), std::sin(a * 0.0174533f));
            const float t = thick * (1.0f - 0.75f * float(i) / float(steps));
            for (float s = 0; s <= 1; s += 0.1f) {
                const Vec2 c = p + (q - p) * s;
                disc(*img, c + Vec2(0.8f, 0.8f), t * 0.6f, lip);
                disc(*img, c, t * 0.5f, ink);
            }
            p = q;
            if (i > 1 && rnd.value() < 0.12f && thick > 2) {
                const float side = rnd.value() < 0.5f ? -1.0f : 1.0f;
                const Vec2 branchFrom = p;
                const float branchDir = a + side * rnd.range(35.0f, 65.0f);
                const float branchLen = length * rnd.range(0.15f, 0.3f);
                Vec2 b = branchFrom;
                float ba = branchDir;
                for (int k = 0; k < int(branchLen / 6); ++k) {
                    ba += rnd.range(-20.0f, 20.0f);
                    const Vec2 nb = b + 6.0f * Vec2(std::cos(ba * 0.0174533f), std::sin(ba * 0.0174533f));
                    for (float s = 0; s <= 1; s += 0.2f)
                        disc(*img, b + (nb - b) * s, 0.9f, ink);
                    b = nb;
                }
            }
        }
    };
    // Each half runs at most 47% of the width from the middle, so its line stops short of the
    // side: a width of 512 gives 240.64, walked in 40 steps of 6 pixels.
    const float half = float(width) * 0.47f;
    walk(mid, 0, half, 6.0f);
    walk(mid, 180, half, 6.0f);
    disc(*img, mid, 6.0f, ink);
    return img;
}

std::shared_ptr<eng::Image> HandImage(int width, int height) {
    auto img = std::make_shared<eng::Image>(width, height);
    const float w = float(width), h = float(height);
    // Signed distance to the hand: palm, index finger up, folded fingers, thumb.
    auto sdf = [&](Vec2 p) {
        const Vec2 palmC{w * 0.52f, h * 0.68f}, palmHalf{w * 0.27f, h * 0.17f};
        // Measures from a box shrunk by 18 pixels on each side; taking 18 off the distance
        // afterwards grows it back with rounded corners.
        const Vec2 q = glm::abs(p - palmC) - palmHalf + Vec2(18);
        float d = glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - 18;
        d = std::min(d, segmentDistance(p, {w * 0.38f, h * 0.12f}, {w * 0.38f, h * 0.6f}) - w * 0.09f);
        for (int i = 0; i < 3; ++i) {
            const float x = w * (0.55f + 0.13f * float(i));
            d = std::min(d, segmentDistance(p, {x, h * 0.48f}, {x, h * 0.56f}) - w * 0.075f);
        }
        d = std::min(d, segmentDistance(p, {w * 0.28f, h * 0.72f}, {w * 0.12f, h * 0.55f}) - w * 0.075f);
        return d;
    };
    const eng::Color fill{1, 1, 1, 1}, edge = eng::Color::rgb(0x2a2f45);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d = sdf({float(x) + 0.5f, float(y) + 0.5f});
            if (d > 1) continue;
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Distances are negative inside the hand, so the outermost 5 pixels become the outline
            // and anything deeper is filled.
            const eng::Color c = d > -5 ? edge : fill;
            put(*img, x, y, {c.r, c.g, c.b, cover});
        }
    return img;
}

namespace {

struct MeshBuilder {
    eng::Mesh& m;
    Vec2 origin;
    float uvScale;
    void tri(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        const Vec3 cr = glm::cross(b - a, c - a);
        // Triangles without area are dropped, such as those where the inner and outer curves meet
        // in a point.
        if (glm::length(cr) < 1e-9f) return;
        // Corners may come in either order: they are swapped when they wind against n, so n
        // decides which side is the front.
        if (glm::dot(cr, n) < 0) std::swap(b, c);
        for (const Vec3& p : {a, b, c}) {
            // The origin is taken off the position but not off the texture coordinates below, so
            // slabs with different origins and the same uvScale share one continuous texture.
            m.positions.push_back(p - Vec3(origin, 0));
            m.normals.push_back(n);
            m.uvs.push_back(Vec2(p.x, p.y) * uvScale + Vec2(0.5f));
            m.indices.push_back(uint32_t(m.indices.size()));
        }
    }
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        tri(a, b, c, n);
        tri(a, c, d, n);
    }
};

} // namespace

eng::MeshPtr SlabBetween(const std::vector<Vec2>& inner, const std::vector<Vec2>& outer, Vec2 origin,
                         float thickness, float uvScale) {
    auto mesh = std::make_shared<eng::Mesh>();
    MeshBuilder b{*mesh, origin, uvScale};
    const float zf = -thickness * 0.5f, zb = thickness * 0.5f;
    const size_t n = std::min(inner.size(), outer.size());
    for (size_t i = 0; i + 1 < n; ++i) {
        for (float z : {zf, zb}) {
            const Vec3 nrm{0, 0, z < 0 ? -1.0f : 1.0f};
            b.quad({inner[i], z}, {outer[i], z}, {outer[i + 1], z}, {inner[i + 1], z}, nrm);
        }
    }
    // Walls round the loop: along the outer curve, back along the inner one.
    std::vector<Vec2> loop;
    // For n = 3 the loop is inner 0, outer 0, 1, 2, inner 2, 1, and the modulo below joins it back
    // to inner 0. inner must hold at least one point.
    loop.push_back(inner.front());
    for (size_t i = 0; i < n; ++i)
        loop.push_back(outer[i]);
    for (size_t i = n; i-- > 1;)
        loop.push_back(inner[i]);
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vec2 p = loop[i], q = loop[(i + 1) % loop.size()];
        const Vec2 e = q - p;
        if (glm::length(e) < 1e-6f) continue;
        // This is the right-hand side of the walking direction, (0, 1) giving (1, 0), so walls
        // face outward when the loop runs counterclockwise.
        const Vec2 out = glm::normalize(Vec2(e.y, -e.x));
        b.quad({p, zf}, {q, zf}, {q, zb}, {p, zb}, Vec3(out, 0));
    }
    mesh->recalculateBounds();
    return mesh;
}

void FanTriangles(Vec2 centre, const std::vector<Vec2>& rim, std::vector<Vec3>& vertices,
                  std::vector<uint32_t>& indices) {
    // Indices count on from the vertices already there: with 10 present and a rim of 4, the centre
    // is 10 and the triangles are 10 11 12, 10 12 13 and 10 13 14. The last rim point is not
    // joined to the first, so a closed rim must repeat its first point.
    const uint32_t c = uint32_t(vertices.size());
    vertices.push_back({centre, 0});
    for (const Vec2& p : rim)
        vertices.push_back({p, 0});
    for (uint32_t i = 0; i + 1 < rim.size(); ++i) {
        indices.push_back(c);
        indices.push_back(c + 1 + i);
        indices.push_back(c + 2 + i);
    }
}

eng::MeshPtr OffsetBox(const Vec3& size, const Vec3& offset) {
    auto mesh = std::make_shared<eng::Mesh>();
    // The offset is baked into the vertices, so the box sits off-centre without moving the object
    // that carries it.
    mesh->append(*eng::meshes::box(size), glm::translate(eng::Mat4(1.0f), offset));
    mesh->recalculateBounds();
    return mesh;
}

eng::MeshPtr NeedleMesh(float length) {
    auto mesh = std::make_shared<eng::Mesh>();
    constexpr float radius = 0.018f, pointLength = 0.11f;
    // Primitives are y-up: turn them onto -z.
    const eng::Mat4 toMinusZ = glm::rotate(eng::Mat4(1.0f), glm::radians(-90.0f), Vec3(1, 0, 0));
    // Matrices apply from right to left: this turns the cone over, toMinusZ then lays it down with
    // its tip toward +z, and the shift by half its length brings the tip to 0.
    const eng::Mat4 flip = glm::rotate(eng::Mat4(1.0f), glm::radians(180.0f), Vec3(1, 0, 0));
    // The point: a cone whose tip is at the origin.
    mesh->append(*eng::meshes::cone(radius, pointLength, 10),
                 glm::translate(eng::Mat4(1.0f), Vec3(0, 0, -pointLength * 0.5f)) * toMinusZ * flip);
    // length must be greater than the point's 0.11: at 0.5 the body is 0.39 long and runs from z =
    // -0.11 to -0.5.
    const float body = length - pointLength;
    mesh->append(*eng::meshes::cylinder(radius, body, 10),
                 glm::translate(eng::Mat4(1.0f), Vec3(0, 0, -pointLength - body * 0.5f)) * toMinusZ);
    // The eye: a flattened loop at the far end.
    mesh->append(*eng::meshes::box({radius * 2.6f, radius * 0.9f, 0.08f}),
                 glm::translate(eng::Mat4(1.0f), Vec3(0, 0, -length - 0.03f)));
    mesh->recalculateBounds();
    return mesh;
}

} // namespace Dalgona_Candy
