#pragma once
// The state enumerations of the red light, green light mode and their names for the
// driver's state. The game's states are the contract's four (value 2 named "Playing") and
// the first-game hint's freeze.
#include <cstdint>

namespace RedLightGreenLight {

enum class GameState : int32_t { Loading = 0, Ready = 1, Playing = 2, End = 3, Tutorial = 4 };
// Idle: looking away (green light); StartAttack: turning the head; Attacking: watching.
enum class DollState : int32_t { Idle = 0, StartAttack = 1, Attacking = 2 };
enum class PlayerType : int32_t { Player = 0, AI = 1 };
enum class PlayerState : int32_t { Ready = 0, Run = 1, Success = 2 };

const char* ToString(GameState state);
const char* ToString(DollState state);
const char* ToString(PlayerState state);

} // namespace RedLightGreenLight
