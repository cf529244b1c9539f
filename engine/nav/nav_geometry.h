#pragma once
// The input of a navigation mesh build: a plain triangle soup in world space (metres).
// Static colliders, authored floors and test scenes all reduce to this, so the nav
// layer never needs to know where the geometry came from.
//
// Winding: a triangle (a, b, c) faces along cross(b - a, c - a). Floors must face up
// (+y); the box and plane helpers wind their faces outward.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct NavGeometry {
    std::vector<Vec3> vertices;    // metres, world space
    std::vector<uint32_t> indices; // three per triangle, into vertices

    bool empty() const { return indices.empty(); }
    size_t triangleCount() const { return indices.size() / 3; }
    void clear();

    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // A solid box: centre (m), rotation, half extents (m) along its local axes.
    void addBox(const Vec3& centre, const Quat& rotation, const Vec3& halfExtents);
    // A one-sided rectangle in its local xz plane, facing its local +y: centre (m),
    // rotation, half sizes (m) along local x and z.
    void addPlane(const Vec3& centre, const Quat& rotation, const Vec2& halfSize);
    // Appends another soup (its indices re-based onto this one's vertices).
    void append(const NavGeometry& other);
};

} // namespace eng
