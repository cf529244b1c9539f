/*
 * Turns simple shapes into one triangle mesh. Each shape computes corner positions, normals and
 * uvs, passes them through vertex(), which applies the current transform and bone, and joins the
 * returned indices through triangle(), which settles the winding. The transform and bone are
 * builder state read as each vertex is added, so they must be set before the shape they belong to
 * and stay in force for later ones. finish() hands out a copy of what has gathered so far.
 */
#include "gameplay/avatar/part_builder.h"

#include <cmath>

namespace Quorrel {

namespace {
constexpr float kPi = 3.14159265358979f;
using eng::Vec2;
using eng::Vec3;
} // namespace

// Appends one corner and returns its index. The normal goes in with w = 0, so the transform's
// translation leaves it alone, and is normalised here, so callers may pass one of any non-zero
// length.
uint32_t PartBuilder::vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh_.positions.push_back(Vec3(transform_ * eng::Vec4(p, 1)));
    mesh_.normals.push_back(glm::normalize(Vec3(transform_ * eng::Vec4(n, 0))));
    mesh_.uvs.push_back(uv);
    // Full weight on one bone keeps the piece rigid. The index is stored in a byte, so bone_ must
    // lie in 0 to 255.
    if (skinned_) {
        mesh_.boneIndices.push_back(glm::u8vec4(uint8_t(bone_), 0, 0, 0));
        mesh_.boneWeights.push_back(eng::Vec4(1, 0, 0, 0));
    }
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

// Winds the triangle so its face points the way its vertex normals do.
void PartBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& P = mesh_.positions;
    const Vec3 face = glm::cross(P[b] - P[a], P[c] - P[a]);
    // The cross product is twice the triangle's area, so anything under about 5e-8 square units is
    // dropped as degenerate. Its vertices stay in the mesh, unused.
    if (glm::dot(face, face) < 1e-14f) return;
    const Vec3 n = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    // Both the face and the normals are already transformed, so a mirroring transform still winds
    // correctly and callers may list corners in either order.
    if (glm::dot(face, n) >= 0)
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    else
        mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
}

void PartBuilder::prism(float cx, float cz, float y0, float y1, Vec2 r0, Vec2 r1, int sides, const PartUv& uv,
                        bool capBottom, bool capTop) {
    // Half a side of turn. With 8 sides the corners nearest +z sit at 67.5 and 112.5 degrees,
    // which leaves a flat face at 90.
    const float offset = kPi / sides;
    // A pattern keeps square cells: the region's width wraps once around the part, and
    // its height is used in proportion (the region is twice as tall as it is wide).
    const float around = kPi * (r0.x + r0.y + r1.x + r1.y) * 0.5f;
    // Radii of 0.1 throughout give around = 0.628; a height of 0.4 then uses 0.4 / 1.257 = 0.32 of
    // the region's height. Taller parts stop at 1 and stretch the pattern.
    const float tSpan = std::min(1.0f, (y1 - y0) / (2 * std::max(around, 1e-3f)));
    const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
    for (int row = 0; row < 2; ++row) {
        const float y = row ? y1 : y0;
        const Vec2 r = row ? r1 : r0;
        // Runs to sides inclusive: the last corner repeats the first one's position but has s = 1,
        // so the pattern does not run backwards across the seam. Each row therefore holds sides +
        // 1 vertices, which the indices below rely on.
        for (int s = 0; s <= sides; ++s) {
            const float a = offset + 2 * kPi * s / sides;
            const Vec3 p{cx + r.x * std::cos(a), y, cz + r.y * std::sin(a)};
            // Slanted sides: tilt the normal by the taper.
            const float taper = (glm::length(r0) - glm::length(r1)) / std::max(1e-4f, y1 - y0);
            // Dividing by the radii gives the true normal direction of an ellipse. The lower limit
            // lets a ring shrink to radius zero without a division by zero.
            const Vec3 n{std::cos(a) / std::max(r.x, 1e-4f), 0, std::sin(a) / std::max(r.y, 1e-4f)};
            Vec3 nn = glm::normalize(n);
            // For round rings glm::length returns the radius times 1.414, and 0.7 roughly undoes
            // that. Going from 0.2 to 0.1 over a height of 0.5 gives 0.283 * 0.7 = 0.198, close to
            // the real slope of 0.2.
            nn.y = taper * 0.7f;
            vertex(p, nn, uvOf(uv, float(s) / sides, row ? 0.0f : tSpan));
        }
    }
    for (int s = 0; s < sides; ++s) {
        const uint32_t a = first + s, b = a + 1, c = first + sides + 1 + s + 1, d = first + sides + 1 + s;
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // Adds a fan with its own vertices, because the cap's flat normal must not blend with the
    // sides.
    auto cap = [&](float y, Vec2 r, float ny) {
        // k is the disc's radius across the region, at the same scale as the sides: for a round
        // ring of 0.1, 0.2 / 0.628 * 0.5 = 0.16. The t radius is half of k because the region is
        // twice as tall as wide.
        const float k = std::min(0.5f, 2 * std::max(r.x, r.y) / std::max(around, 1e-3f)) * 0.5f;
        const uint32_t centre = vertex({cx, y, cz}, {0, ny, 0}, uvOf(uv, 0.5f, 0.5f * k));
        for (int s = 0; s < sides; ++s) {
            const float a = offset + 2 * kPi * s / sides;
            vertex({cx + r.x * std::cos(a), y, cz + r.y * std::sin(a)}, {0, ny, 0},
                   uvOf(uv, 0.5f + k * std::cos(a), 0.5f * k + 0.5f * k * std::sin(a)));
        }
        for (int s = 0; s < sides; ++s)
            triangle(centre, centre + 1 + s, centre + 1 + (s + 1) % sides);
    };
    if (capBottom) cap(y0, r0, -1);
    if (capTop) cap(y1, r1, 1);
}

void PartBuilder::box(const Vec3& c, const Vec3& size, const PartUv& uv) {
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const Vec3 n = axes[axis] * sign;
            // u and v are half-extents along the other two axes, and f is the face's centre. Each
            // face gets four vertices of its own for hard edges and covers the whole region when
            // the uvs are spread.
            const Vec3 u = axes[(axis + 1) % 3] * h[(axis + 1) % 3];
            const Vec3 v = axes[(axis + 2) % 3] * h[(axis + 2) % 3];
            const Vec3 f = c + n * h[axis];
            const uint32_t a = vertex(f - u - v, n, uvOf(uv, 0, 1)), b = vertex(f + u - v, n, uvOf(uv, 1, 1));
            const uint32_t d = vertex(f + u + v, n, uvOf(uv, 1, 0)), e = vertex(f - u + v, n, uvOf(uv, 0, 0));
            triangle(a, b, d);
            triangle(a, d, e);
        }
}

// Builds rings from latFrom up to the pole at 90 degrees. Only the bottom is closed, so a partial
// longitude span leaves its two cut sides open. Every radius must be non-zero, since the normals
// divide by them.
void PartBuilder::ellipsoid(const Vec3& c, const Vec3& radii, int segments, int rings, const PartUv& uv,
                            const std::function<Vec2(const Vec3&)>& uvAt, Span span) {
    const float fromLatitude = span.latFrom;
    // Each triangle gets its own corners so that a face projection can differ from the
    // back's swatch without smearing across the atlas between them.
    auto dirAt = [&](int ring, int seg) {
        const float lat = glm::radians(fromLatitude + (90 - fromLatitude) * float(ring) / rings);
        const float lon = glm::radians(span.lonFrom + (span.lonTo - span.lonFrom) * float(seg) / segments);
        return Vec3{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    };
    const float around = 2 * kPi * std::max(radii.x, radii.z) * (span.lonTo - span.lonFrom) / 360.0f;
    const float arc = radii.y * glm::radians(90 - fromLatitude);
    // A full sphere of radius 0.1 has around = 0.628 and arc = 0.314, so it uses a quarter of the
    // region's height.
    const float tSpan = std::min(1.0f, arc / (2 * std::max(around, 1e-3f)));
    auto put = [&](const Vec3& d, float s, float t) {
        const Vec3 p = c + d * radii;
        // The position scales the direction by the radii, so the normal divides by them; vertex()
        // restores unit length.
        const Vec3 n = d / radii; // ellipsoid normal
        return vertex(p, n, uvAt ? uvAt(d) : uvOf(uv, s, t * tSpan));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = dirAt(r, s), b = dirAt(r, s + 1), cc = dirAt(r + 1, s + 1), d = dirAt(r + 1, s);
            const float s0 = float(s) / segments, s1 = float(s + 1) / segments;
            const float t0 = 1 - float(r) / rings, t1 = 1 - float(r + 1) / rings;
            // Rows at a pole collapse to a point: one triangle per quad there.
            if (glm::distance(a, b) > 1e-5f) triangle(put(a, s0, t0), put(b, s1, t0), put(cc, s1, t1));
            if (glm::distance(cc, d) > 1e-5f) triangle(put(a, s0, t0), put(cc, s1, t1), put(d, s0, t1));
        }
    if (fromLatitude > -90) { // an open bottom: close it with a flat cap
        const uint32_t centre = vertex(c + Vec3(0, radii.y * std::sin(glm::radians(fromLatitude)), 0),
                                       {0, -1, 0}, uvOf(uv, 0.5f, 0.5f));
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = c + dirAt(0, s) * radii, b = c + dirAt(0, s + 1) * radii;
            // C++ leaves the evaluation order of these arguments open. That is harmless, because
            // each call returns the index of its own corner and triangle() fixes the winding.
            triangle(centre, vertex(a, {0, -1, 0}, uvOf(uv, 0.5f, 0.5f)),
                     vertex(b, {0, -1, 0}, uvOf(uv, 0.5f, 0.5f)));
        }
    }
}

void PartBuilder::cone(const Vec3& base, float radius, const Vec3& tip, int sides, const PartUv& uv) {
    const Vec3 axis = glm::normalize(tip - base);
    // A nearly vertical axis is almost parallel to +y, and their cross product would be too short
    // to normalise, so +x stands in. Base and tip must differ, or the axis itself is undefined.
    const Vec3 side =
        std::fabs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    const Vec3 up = glm::cross(side, axis);
    // Adding axis * slope to the outward direction makes the normal perpendicular to the side:
    // radius 0.1 and length 0.2 give 0.5. The tip is repeated per side with the mid-angle normal.
    // The base stays open.
    const float slope = radius / glm::length(tip - base);
    for (int s = 0; s < sides; ++s) {
        const float a0 = 2 * kPi * s / sides, a1 = 2 * kPi * (s + 1) / sides, am = (a0 + a1) * 0.5f;
        const Vec3 d0 = side * std::cos(a0) + up * std::sin(a0), d1 = side * std::cos(a1) + up * std::sin(a1);
        const Vec3 dm = side * std::cos(am) + up * std::sin(am);
        triangle(vertex(base + d0 * radius, d0 + axis * slope, uvOf(uv, float(s) / sides, 1)),
                 vertex(base + d1 * radius, d1 + axis * slope, uvOf(uv, float(s + 1) / sides, 1)),
                 vertex(tip, dm + axis * slope, uvOf(uv, (s + 0.5f) / sides, 0)));
    }
}

// hu and hv are half-edges, so the quad is twice as long each way. It is single-sided, and n
// decides which side is the front.
void PartBuilder::quad(const Vec3& c, const Vec3& hu, const Vec3& hv, const Vec3& n, const UvRect& r) {
    const uint32_t a = vertex(c - hu - hv, n, {r.u0, r.v1}), b = vertex(c + hu - hv, n, {r.u1, r.v1});
    const uint32_t d = vertex(c + hu + hv, n, {r.u1, r.v0}), e = vertex(c - hu + hv, n, {r.u0, r.v0});
    triangle(a, b, d);
    triangle(a, d, e);
}

eng::MeshPtr PartBuilder::finish() {
    // Copies the mesh, so the builder can go on adding shapes without changing a mesh already
    // handed out.
    auto m = std::make_shared<eng::Mesh>(mesh_);
    m->recalculateBounds();
    return m;
}

} // namespace Quorrel
