#pragma once
// The bridge's plain rules, apart from the scene: where the sixteen panels lie, which of
// them are tempered, where a jump to either side leads, and the bots' one caution.
#include <array>

#include "engine/core/math.h"

namespace eng {
class Random;
}

namespace GlassBridge {

inline constexpr int kPanelCount = 16;

// The lanes a contestant stands in: the left one holds the odd panels, the right one the
// even ones; 0 is the start platform.
enum class Land : int { Left = -1, Start = 0, Right = 1 };
enum class Side { Left, Right };

// Which panels hold. Drawn row by row from 0 or 1 in steps of 1 or 2, so every row from the
// first holding panel to the last is reached by one legal jump from the one before.
using TemperedPath = std::array<bool, kPanelCount>;
TemperedPath DrawTemperedPath(eng::Random& random);

// A panel's lane: the right (1) for even indices, the left (0) for odd ones.
inline int LaneId(int index) {
    return index % 2 == 0 ? 1 : 0;
}
inline Land LandOf(int index) {
    return LaneId(index) == 1 ? Land::Right : Land::Left;
}

// Panel k's position under the bridge's container, for panels width wide (m) with those gaps.
eng::Vec3 PanelPosition(int index, float width, float paddingX, float paddingZ);

// The panel a jump to that side aims for: across to the other lane one row ahead, or two
// rows ahead in the same lane; from the start platform panel 1 (left) or 0 (right).
// kPanelCount or more is the far platform.
int JumpTarget(Land land, int step, Side side);

// A bot's only caution: it never jumps where a panel is already gone. It cannot tell
// tempered glass from plain.
bool BotMayJump(Land land, int step, Side side, const std::array<bool, kPanelCount>& panelThere);

// The launch velocity that carries a body from source to target at that launch angle
// (degrees) under gravity g (m/s², positive).
eng::Vec3 BallisticVelocity(const eng::Vec3& source, const eng::Vec3& target, float angleDegrees, float g);

} // namespace GlassBridge
