/*
 * Computes panel layout, jump targets and launch velocities from plain arguments with no stored
 * state; a target may run past the last panel, so it is compared with kPanelCount before it
 * indexes anything.
 */
#include "modes/glassbridge/bridge_rules.h"

#include <cmath>

#include "engine/core/random.h"

namespace GlassBridge {

TemperedPath DrawTemperedPath(eng::Random& random) {
    TemperedPath holds{};
    // The upper bound is exclusive: a draw of 1, then steps of 2 and 1, marks panels 1, 3 and 4.
    for (int d = random.range(0, 2); d < kPanelCount; d += random.range(1, 3))
        holds[static_cast<size_t>(d)] = true;
    return holds;
}

eng::Vec3 PanelPosition(int index, float width, float paddingX, float paddingZ) {
    const float k = static_cast<float>(index);
    return {(width + paddingX) * static_cast<float>(LaneId(index)) - width / 2, 0,
            width / 2 + paddingZ / 2 + (width + paddingZ) * k};
}

int JumpTarget(Land land, int step, Side side) {
    switch (land) {
    case Land::Start:
        return side == Side::Left ? 1 : 0;
    case Land::Left:
        return step + (side == Side::Left ? 2 : 1);
    case Land::Right:
        return step + (side == Side::Right ? 2 : 1);
    }
    return step;
}

bool BotMayJump(Land land, int step, Side side, const std::array<bool, kPanelCount>& panelThere) {
    const int target = JumpTarget(land, step, side);
    return target >= kPanelCount || panelThere[static_cast<size_t>(target)];
}

eng::Vec3 BallisticVelocity(const eng::Vec3& s, const eng::Vec3& t, float angleDegrees, float g) {
    const float theta = glm::radians(angleDegrees);
    const float dx = t.x - s.x, dz = t.z - s.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const eng::Vec3 direction{dx, d * std::tan(theta), dz};
    // On level ground this is the range formula: 1.8 m at 45 degrees gives sqrt(1.8 * g).
    const float speed = std::sqrt(std::fabs((d + (t.y - s.y) / std::tan(theta)) * g / std::sin(2 * theta)));
    const float len = glm::length(direction);
    // A target straight above or below has no heading, so it gets no velocity.
    return len > 1e-6f ? direction / len * speed : eng::Vec3(0, 0, 0);
}

} // namespace GlassBridge
