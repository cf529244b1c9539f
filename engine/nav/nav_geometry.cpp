/*
 * Collects boxes, planes and single triangles in one vertex and index list. Each addition notes
 * the vertex count first and offsets its own indices by it, so earlier triangles stay valid. Boxes
 * and planes share one quad helper, where the order of the two axes decides the facing.
 */
#include "engine/nav/nav_geometry.h"

namespace eng {

void NavGeometry::clear() {
    vertices.clear();
    indices.clear();
}

void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

namespace {

// A rectangle centred on c spanning +-u and +-v; it faces along cross(u, v).
void addQuad(NavGeometry& g, const Vec3& c, const Vec3& u, const Vec3& v) {
    auto base = static_cast<uint32_t>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), {c - u - v, c + u - v, c + u + v, c - u + v});
    // Both triangles share the diagonal from corner 0 to corner 2. The first has edges 2u and 2u +
    // 2v, whose cross product is 4 * cross(u, v).
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

} // namespace

void NavGeometry::addBox(const Vec3& centre, const Quat& rotation, const Vec3& halfExtents) {
    const Vec3 x = rotation * Vec3(halfExtents.x, 0, 0);
    const Vec3 y = rotation * Vec3(0, halfExtents.y, 0);
    const Vec3 z = rotation * Vec3(0, 0, halfExtents.z);
    // For each face, (u, v) with cross(u, v) along the outward normal.
    addQuad(*this, centre + x, y, z);
    addQuad(*this, centre - x, z, y);
    addQuad(*this, centre + y, z, x);
    addQuad(*this, centre - y, x, z);
    addQuad(*this, centre + z, x, y);
    addQuad(*this, centre - z, y, x);
}

void NavGeometry::addPlane(const Vec3& centre, const Quat& rotation, const Vec2& halfSize) {
    // Local z comes before x because cross(z, x) is +y; swapped, the plane would face down.
    addQuad(*this, centre, rotation * Vec3(0, 0, halfSize.y), rotation * Vec3(halfSize.x, 0, 0));
}

void NavGeometry::append(const NavGeometry& other) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    // With 8 vertices already here, the other soup's index 2 becomes 10.
    for (uint32_t i : other.indices)
        indices.push_back(base + i);
}

} // namespace eng
