#pragma once
// Exponential damping that gives the same path at any frame rate. A damping time is the
// seconds it takes to close 99 % of a gap; 0 means rigid (no lag at all).
#include "engine/core/math.h"

namespace eng {

// The share of the remaining gap to close over dt seconds (0 when dt <= 0, 1 when rigid).
float dampFactor(float dampTime, float dt);

// One axis chasing a goal that moved linearly from previousGoal to goal during the frame.
// Solving the chase exactly for that motion keeps 30 and 60 fps on the same path even
// while the goal is moving, not only once it stops.
float dampToward(float current, float previousGoal, float goal, float dampTime, float dt);

// The same per axis of a frame given by its rotation (world axes for the identity).
Vec3 dampToward(const Vec3& current, const Vec3& previousGoal, const Vec3& goal, const Vec3& dampTimes,
                const Quat& axes, float dt);

} // namespace eng
