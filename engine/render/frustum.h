#pragma once
// Rays and view frustums for picking and visibility (CPU only, so headless runs answer
// the same questions as rendered ones).
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace eng {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1}; // unit
    Vec3 at(float distance) const { return origin + direction * distance; }
    // Distance along the ray to the plane y = height, or a negative value when it misses.
    float hitHeight(float height) const;
};

class Frustum {
  public:
    Frustum() = default;
    // Planes of a view-projection matrix (GL clip space).
    explicit Frustum(const Mat4& viewProjection);
    bool intersects(const Aabb& box) const;
    bool contains(const Vec3& point) const;

  private:
    Vec4 planes_[6]{}; // inward normals: dot(n, p) + d >= 0 inside
};

} // namespace eng
