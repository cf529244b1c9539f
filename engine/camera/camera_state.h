#pragma once
// The pose and lens a virtual camera asks for, and the mix of two of them for blends.
#include "engine/core/math.h"

namespace eng {

struct CameraState {
    Vec3 position{0, 0, 0}; // m, world
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60; // degrees, vertical
};

// t = 0 gives a, t = 1 gives b; positions and lens linearly, rotations along the arc.
CameraState mixStates(const CameraState& a, const CameraState& b, float t);

} // namespace eng
