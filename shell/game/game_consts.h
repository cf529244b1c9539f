#pragma once
// Reward constants of a win.
#include <cstdint>

namespace Quorrel {

struct GameConsts {
    static constexpr int32_t MONEY_REWARD = 100;        // coins of a coin win
    static constexpr int32_t MEDAL_REWARD = 1;          // badges of a badge win
    static constexpr int32_t REWARD_MULTIPLY = 3;       // coin multiplier for an ad, first two coin wins
    static constexpr int32_t REWARD_HIGH_MULTIPLY = 5;  // from the third coin win on
    static constexpr int32_t REWARD_MEDAL_MULTIPLY = 2; // badge multiplier for an ad
};

} // namespace Quorrel
