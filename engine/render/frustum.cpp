/*
 * Answers picking and culling questions by plane arithmetic: the constructor turns a
 * view-projection matrix into six inward unit planes, which both tests then check one by one.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace eng {

float Ray::hitHeight(float height) const {
    // A near-level ray would divide by almost zero, so it counts as a miss.
    if (std::fabs(direction.y) < 1e-6f) return -1;
    return (height - origin.y) / direction.y;
}

Frustum::Frustum(const Mat4& m) {
    // Gribb and Hartmann: each plane is the fourth row plus or minus another row.
    const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i)
        planes_[i] = p[i] / glm::length(Vec3(p[i]));
}

bool Frustum::intersects(const Aabb& box) const {
    const Vec3 c = box.center(), e = box.extents();
    for (const Vec4& p : planes_) {
        // The box's reach along the normal; only a box wholly behind one plane is rejected.
        const float r = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

bool Frustum::contains(const Vec3& point) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), point) + p.w < 0) return false;
    return true;
}

} // namespace eng
