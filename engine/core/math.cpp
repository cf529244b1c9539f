/*
 * Builds rotations and transforms under the world's axis conventions and steps values toward a
 * target. The two Euler conversions must keep the same turn order, or angles would not survive the
 * round trip.
 */
#include "engine/core/math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// The axis may have any length but zero, which cannot be normalized.
Quat angleAxisDegrees(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

Quat eulerDegrees(const Vec3& d) {
    // Applied to a vector: z first, then x, then y.
    return angleAxisDegrees(d.y, kUp) * angleAxisDegrees(d.x, kRight) * angleAxisDegrees(d.z, kForward);
}

Vec3 toEulerDegrees(const Quat& qIn) {
    // Inverse of eulerDegrees for R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; element (row 1, col 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.26 degrees of x = ±90, y and z turn about the same line, so z becomes 0
        // and y takes the whole turn: (90, 50, 20) comes back as (90, 30, 0).
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // up and f are parallel here, so another axis stands in; with f along kUp it must be kForward,
    // as kUp would give zero again.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) > 0.9f ? kForward : kUp, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    // Landing exactly on the target lets callers compare for equality: 0 to 5 in steps of 2 gives
    // 2, 4, 5.
    if (dist <= maxDelta || dist < 1e-9f) return target;
    return current + d / dist * maxDelta;
}

} // namespace eng
