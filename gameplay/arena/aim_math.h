#pragma once
// The small vector rules of arena fighting: angles between directions, the clamp that
// keeps a fighter's look within reach of where it walks, and ground-plane helpers.
#include "engine/core/math.h"

namespace Quorrel::Arena {

// Unsigned angle in degrees between two directions; 0 when either is (nearly) zero.
float AngleDegrees(const eng::Vec3& a, const eng::Vec3& b);

// direction unchanged when it lies within maxAngle degrees of center; otherwise a linear
// step from center toward direction (both normalised), maxAngle / angle of the way.
eng::Vec3 ClampVector(const eng::Vec3& direction, const eng::Vec3& center, float maxAngle);

// The vector on the ground plane (y = 0).
inline eng::Vec3 Flat(const eng::Vec3& v) {
    return {v.x, 0, v.z};
}
// Normalised, or zero for a (nearly) zero vector.
eng::Vec3 SafeNormalize(const eng::Vec3& v);
// Distance between two points on the ground plane (metres).
float FlatDistance(const eng::Vec3& a, const eng::Vec3& b);

} // namespace Quorrel::Arena
