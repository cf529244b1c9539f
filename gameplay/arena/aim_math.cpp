/*
 * Measures angles and flat distances and limits how far one direction may turn from another.
 */
#include "gameplay/arena/aim_math.h"

#include <cmath>

namespace Quorrel::Arena {

namespace {
constexpr float kTiny = 1e-6f;
}

float AngleDegrees(const eng::Vec3& a, const eng::Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < kTiny || lb < kTiny) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    const float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

eng::Vec3 ClampVector(const eng::Vec3& direction, const eng::Vec3& center, float maxAngle) {
    const float angle = AngleDegrees(center, direction);
    if (angle <= maxAngle) return direction;
    const eng::Vec3 d = glm::normalize(direction), c = glm::normalize(center);
    // For perpendicular vectors and a maxAngle of 45 this goes half the way, so the result is
    // about 0.71 long, not a unit vector.
    return c + (d - c) / angle * maxAngle;
}

eng::Vec3 SafeNormalize(const eng::Vec3& v) {
    const float l = glm::length(v);
    return l < kTiny ? eng::Vec3(0) : v / l;
}

float FlatDistance(const eng::Vec3& a, const eng::Vec3& b) {
    return glm::length(Flat(a - b));
}

} // namespace Quorrel::Arena
