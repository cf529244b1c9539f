#pragma once
// The rotation vector between two orientations, for the muscles' spin.
#include <cmath>

#include "engine/core/math.h"

namespace eng {

// The world rotation vector (axis times radians, the short way) that turns from onto to.
// Taken from the axis part's length, not from w alone: for a body already at its target w
// rounds below 1 while the axis part is exactly zero, and that axis has no direction.
inline Vec3 turnBetween(const Quat& from, const Quat& to) {
    Quat turn = to * glm::inverse(from);
    if (turn.w < 0) turn = -turn;
    const Vec3 axis(turn.x, turn.y, turn.z);
    const float s = glm::length(axis);
    return s > 1e-7f ? axis * (2.0f * std::atan2(s, turn.w) / s) : Vec3(0, 0, 0);
}

} // namespace eng
