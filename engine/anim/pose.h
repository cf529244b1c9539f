#pragma once
// A local transform without scale: what clips animate and bones hold.
#include "engine/core/math.h"

namespace eng {

struct BonePose {
    Vec3 position{0, 0, 0}; // metres, relative to the parent
    Quat rotation{1, 0, 0, 0};

    Mat4 matrix() const;
    static BonePose fromMatrix(const Mat4& m);
};

// Shortest-path blend of two poses (t = 0: a, t = 1: b).
BonePose blendPose(const BonePose& a, const BonePose& b, float t);

} // namespace eng
