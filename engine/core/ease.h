#pragma once
// Easing curves for tweens: each maps a loop's progress t in [0, 1] to an eased
// progress. Back curves overshoot (leave [0, 1]) on purpose.
#include <cstdint>

namespace eng {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InSine,
    OutSine,
    InOutSine,
};

// Eased progress for t in [0, 1]; every curve gives 0 at 0 and 1 at 1.
float ease(Ease e, float t);

} // namespace eng
