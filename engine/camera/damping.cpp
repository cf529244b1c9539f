#include "engine/camera/damping.h"

#include <cmath>

namespace eng {

namespace {
// ln(100): after one damping time the gap is 1 % of what it was.
constexpr float kRatePerDampTime = 4.605170186f;
} // namespace

float dampFactor(float dampTime, float dt) {
    if (dt <= 0) return 0;
    if (dampTime <= 0) return 1;
    return 1 - std::exp(-kRatePerDampTime * dt / dampTime);
}

float dampToward(float current, float previousGoal, float goal, float dampTime, float dt) {
    if (dt <= 0) return current;
    if (dampTime <= 0) return goal;
    // x' = k (g(t) - x) with g moving at speed v: the gap e = x - g obeys e' = -k e - v,
    // so e(dt) = (e0 + v / k) exp(-k dt) - v / k.
    const float k = kRatePerDampTime / dampTime;
    const float lag = (goal - previousGoal) / dt / k;
    const float gap = current - previousGoal;
    return goal + (gap + lag) * std::exp(-k * dt) - lag;
}

Vec3 dampToward(const Vec3& current, const Vec3& previousGoal, const Vec3& goal, const Vec3& dampTimes,
                const Quat& axes, float dt) {
    const Quat toLocal = glm::inverse(axes);
    const Vec3 c = toLocal * current, p = toLocal * previousGoal, g = toLocal * goal;
    const Vec3 local{dampToward(c.x, p.x, g.x, dampTimes.x, dt), dampToward(c.y, p.y, g.y, dampTimes.y, dt),
                     dampToward(c.z, p.z, g.z, dampTimes.z, dt)};
    return axes * local;
}

} // namespace eng
