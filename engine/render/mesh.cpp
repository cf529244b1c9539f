/*
 * Builds triangle meshes on the CPU and keeps their bounds, normals and indices consistent. The
 * shape functions add vertices first, then triangles, because addTriangle reads the vertex normals
 * to choose the winding; finish then sets the bounds. Assignment and append raise version, which
 * tells caches keyed by id to upload again. The recalculate functions leave version alone, so code
 * that edits the arrays in place must raise it itself. validate checks the array sizes and index
 * ranges that drawing relies on.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

// Adds a triangle wound so that its face points the way its vertex normals do.
void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    // The cross product's length is twice the triangle's area, so the test below drops areas under
    // about 5e-7.
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(face, face) < 1e-12f) return; // degenerate (a pole)
    // Only the sign of the dot product counts, so the sum needs no normalising.
    const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, n) >= 0)
        m.indices.insert(m.indices.end(), {a, b, c});
    else
        m.indices.insert(m.indices.end(), {a, c, b});
}

// Grows the three arrays together, so the returned index is valid in each.
uint32_t addVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// A flat quad centred at c spanning +-u and +-v, facing n.
void addFlatQuad(Mesh& m, const Vec3& c, const Vec3& u, const Vec3& v, const Vec3& n) {
    // The corners run around the quad, so a-b-d and a-d-e share the diagonal. Texture v is 0 along
    // the +v edge.
    const uint32_t a = addVertex(m, c - u - v, n, {0, 1});
    const uint32_t b = addVertex(m, c + u - v, n, {1, 1});
    const uint32_t d = addVertex(m, c + u + v, n, {1, 0});
    const uint32_t e = addVertex(m, c - u + v, n, {0, 0});
    addTriangle(m, a, b, d);
    addTriangle(m, a, d, e);
}

// Connects ring rows (each segments + 1 vertices, the last repeating the first for uvs).
void stitchRows(Mesh& m, uint32_t first, int rows, int segments) {
    const int stride = segments + 1;
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 4 segments the stride is 5: first 0, row 1, segment 2 gives a = 7, b = 8, c =
            // 13, d = 12.
            const uint32_t a = first + r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
            addTriangle(m, a, b, c);
            addTriangle(m, a, c, d);
        }
}

// A disc cap at height y facing ny (+1 or -1).
void addCap(Mesh& m, float radius, float y, float ny, int segments) {
    // The cap has its own vertices with a flat normal; sharing the side's rim would smooth away
    // the hard edge.
    const Vec3 n{0, ny, 0};
    const uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * s / segments;
        addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The last triangle ends at centre + 1 + segments, the rim vertex that repeats the first, so
    // no wrap-around is needed.
    for (int s = 0; s < segments; ++s)
        addTriangle(m, centre, centre + 1 + s, centre + 2 + s);
}

MeshPtr finish(MeshPtr m) {
    m->recalculateBounds();
    return m;
}
} // namespace

// Atomic, so meshes made on different threads still get different ids. Counting starts at 1.
uint64_t Mesh::nextId() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

// id and version are not copied and start from their member initialisers. With the source's id,
// both meshes would compete for one cache entry.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions), normals(o.normals), uvs(o.uvs), colors(o.colors), boneIndices(o.boneIndices),
      boneWeights(o.boneWeights), indices(o.indices), bounds_(o.bounds_) {}

// Keeps this mesh's own id; the raised version makes its cached GPU copy refresh.
Mesh& Mesh::operator=(const Mesh& o) {
    positions = o.positions;
    normals = o.normals;
    uvs = o.uvs;
    colors = o.colors;
    boneIndices = o.boneIndices;
    boneWeights = o.boneWeights;
    indices = o.indices;
    bounds_ = o.bounds_;
    ++version;
    return *this;
}

// The result encloses the transformed box, so it can be looser than the transformed points need: a
// 45 degree turn about y takes extents (1, 1, 1) to about (1.41, 1, 1.41). The matrix must be
// affine, as w is dropped.
Aabb Aabb::transformed(const Mat4& m) const {
    // Arvo's method: the new extents are the absolute rotation-scale times the old ones.
    const Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    const Vec3 e = extents();
    Vec3 ne{0, 0, 0};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            ne[row] += std::fabs(m[col][row]) * e[col];
    return {c - ne, c + ne};
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real point keeps the origin out of the box unless the mesh reaches it.
    bounds_.min = bounds_.max = positions[0];
    for (const Vec3& p : positions) {
        bounds_.min = glm::min(bounds_.min, p);
        bounds_.max = glm::max(bounds_.max, p);
    }
}

// Indices must already be in range, as they are not checked here.
void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left unnormalised, so larger triangles weigh more in the shared normals.
        const Vec3 f = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += f;
        normals[b] += f;
        normals[c] += f;
    }
    // Vertices that no triangle uses, or whose faces cancel out, get an up normal instead of a
    // division by zero.
    for (Vec3& n : normals)
        n = glm::dot(n, n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
}

// A given color replaces the colours of o. The matrix must be invertible for the normals, and o
// must be another mesh, since the loop over it grows this one.
void Mesh::append(const Mesh& o, const Mat4& m, const Color* color) {
    // Taken before vertices are added: after 24 existing vertices, index 0 of o becomes 24.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool hadColors = !colors.empty();
    const bool wantColors = hadColors || color || !o.colors.empty();
    // Existing vertices are filled in first, because validate accepts an optional array only when
    // it is empty or full length.
    if (wantColors && !hadColors) colors.assign(positions.size(), Color{});
    if (uvs.size() < positions.size()) uvs.resize(positions.size(), Vec2(0));
    // Bone indices are copied without an offset, so both meshes must use the same palette.
    // Vertices without bones get bone 0 at full weight.
    const bool wantBones = !o.boneIndices.empty() || !boneIndices.empty();
    if (wantBones) {
        boneIndices.resize(positions.size(), glm::u8vec4(0));
        boneWeights.resize(positions.size(), Vec4(1, 0, 0, 0));
    }
    for (size_t i = 0; i < o.positions.size(); ++i) {
        positions.push_back(Vec3(m * Vec4(o.positions[i], 1.0f)));
        normals.push_back(i < o.normals.size() ? glm::normalize(nm * o.normals[i]) : Vec3(0, 1, 0));
        uvs.push_back(i < o.uvs.size() ? o.uvs[i] : Vec2(0));
        if (wantColors) colors.push_back(color ? *color : (i < o.colors.size() ? o.colors[i] : Color{}));
        if (wantBones) {
            boneIndices.push_back(i < o.boneIndices.size() ? o.boneIndices[i] : glm::u8vec4(0));
            boneWeights.push_back(i < o.boneWeights.size() ? o.boneWeights[i] : Vec4(1, 0, 0, 0));
        }
    }
    for (uint32_t idx : o.indices)
        indices.push_back(base + idx);
    ++version;
    recalculateBounds();
}

// Normals are required; uvs, colours and bones may be absent, and weights must match the bones in
// number. A wholly empty mesh passes. The first problem is logged and ends the check.
bool Mesh::validate() const {
    const size_t n = positions.size();
    auto sizeOk = [n](size_t s, bool optional) { return s == n || (optional && s == 0); };
    if (!sizeOk(normals.size(), false) || !sizeOk(uvs.size(), true) || !sizeOk(colors.size(), true) ||
        !sizeOk(boneIndices.size(), true) || boneWeights.size() != boneIndices.size()) {
        log::warn("mesh {}: attribute arrays do not match its {} positions", id, n);
        return false;
    }
    if (indices.size() % 3 != 0) {
        log::warn("mesh {}: {} indices is not a whole number of triangles", id, indices.size());
        return false;
    }
    for (uint32_t i : indices)
        if (i >= n) {
            log::warn("mesh {}: index {} is past its {} vertices", id, i, n);
            return false;
        }
    // Checks all four slots, including those with zero weight, because the shader reads the
    // palette for each of them.
    for (const auto& b : boneIndices)
        for (int k = 0; k < 4; ++k)
            if (b[k] >= kMaxBones) {
                log::warn("mesh {}: bone index {} is past the palette of {}", id, int(b[k]), kMaxBones);
                return false;
            }
    return true;
}

namespace meshes {

// Faces share no vertices, so each keeps its flat normal and full uv square: 24 vertices and 36
// indices.
MeshPtr box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[a] * sign;
            // The other two axes follow in a cycle: for a = 2 they are axes 0 and 1.
            const Vec3 u = axes[(a + 1) % 3] * h[(a + 1) % 3];
            const Vec3 v = axes[(a + 2) % 3] * h[(a + 2) % 3];
            addFlatQuad(*m, n * h[a], u, v, n);
        }
    return finish(m);
}

// segments and rings are divisors and must be at least 1. With 8 segments and 4 rings there are 5
// rows of 9 vertices. Each pole is a full row of coinciding vertices, whose empty triangles
// addTriangle drops.
MeshPtr sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float t = kPi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const float p = 2 * kPi * s / segments;
            const Vec3 n{std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p)};
            addVertex(*m, n * radius, n, {float(s) / segments, float(r) / rings});
        }
    }
    stitchRows(*m, 0, rings + 1, segments);
    return finish(m);
}

MeshPtr capsule(float radius, float height, int segments, int capRings) {
    auto m = std::make_shared<Mesh>();
    // height includes both caps: height 2 and radius 0.5 leave 0.5 either side of the middle. A
    // height under twice the radius gives a plain sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    // Rows from the top pole down: the top cap, then the bottom cap shifted down.
    int rows = 0;
    for (int cap = 0; cap < 2; ++cap)
        for (int r = 0; r <= capRings; ++r) {
            // The top cap runs from the pole to the equator, the bottom one from the equator to
            // the pole. The equator row thus appears twice, and stitching the two makes the
            // straight side.
            const float t = kPi * 0.5f * (cap == 0 ? float(r) / capRings : 1.0f + float(r) / capRings);
            const float y0 = cap == 0 ? half : -half;
            for (int s = 0; s <= segments; ++s) {
                const float p = 2 * kPi * s / segments;
                const Vec3 n{std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p)};
                const Vec3 pos = n * radius + Vec3(0, y0, 0);
                // v goes from 0 at the top to 1 at the bottom; the floor on height avoids dividing
                // by zero.
                addVertex(*m, pos, n, {float(s) / segments, 0.5f - pos.y / std::max(height, 1e-3f)});
            }
            ++rows;
        }
    stitchRows(*m, 0, rows, segments);
    return finish(m);
}

MeshPtr cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // Top row first, then the bottom, as two rows for stitchRows. Their normals point straight
    // out; the caps bring their own vertices.
    for (float y : {h, -h})
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * s / segments;
            const Vec3 n{std::cos(a), 0, std::sin(a)};
            addVertex(*m, Vec3(n.x * radius, y, n.z * radius), n, {float(s) / segments, y > 0 ? 0.0f : 1.0f});
        }
    stitchRows(*m, 0, 2, segments);
    addCap(*m, radius, h, 1, segments);
    addCap(*m, radius, -h, -1, segments);
    return finish(m);
}

MeshPtr cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // The normal's rise for each unit outwards. Radius 1 and height 2 give (1, 0.5), which is
    // perpendicular to the side running (-1, 2).
    const float slope = radius / std::max(height, 1e-4f);
    for (int s = 0; s < segments; ++s) {
        // One tip vertex per side, its normal halfway, so the sides shade smoothly.
        const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments, am = (a0 + a1) * 0.5f;
        auto normalAt = [&](float a) { return glm::normalize(Vec3(std::cos(a), slope, std::sin(a))); };
        const uint32_t b0 = addVertex(*m, {radius * std::cos(a0), -h, radius * std::sin(a0)}, normalAt(a0),
                                      {float(s) / segments, 1});
        const uint32_t b1 = addVertex(*m, {radius * std::cos(a1), -h, radius * std::sin(a1)}, normalAt(a1),
                                      {float(s + 1) / segments, 1});
        const uint32_t tip = addVertex(*m, {0, h, 0}, normalAt(am), {(s + 0.5f) / segments, 0});
        addTriangle(*m, b0, b1, tip);
    }
    addCap(*m, radius, -h, -1, segments);
    return finish(m);
}

MeshPtr plane(const Vec2& size, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    // Counts below 1 become 1. Four subdivisions give 25 vertices and 32 triangles.
    const int n = std::max(1, subdivisions);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float u = float(x) / n, v = float(z) / n;
            // Centred on the origin in xz, with texture v flipped so that it is 0 along the +z
            // edge.
            addVertex(*m, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, kUp, {u, 1 - v});
        }
    stitchRows(*m, 0, n + 1, n);
    return finish(m);
}

// Lies in the xy plane and faces backwards, towards a viewer who looks along kForward.
MeshPtr quad(const Vec2& size) {
    auto m = std::make_shared<Mesh>();
    addFlatQuad(*m, Vec3(0), Vec3(size.x * 0.5f, 0, 0), Vec3(0, size.y * 0.5f, 0), -kForward);
    return finish(m);
}

} // namespace meshes
} // namespace eng
