#pragma once
// The enumerations the arena modes share: who drives a fighter, where the match stands,
// and what a computer-controlled fighter is doing; with their names for the driver.
#include <cstdint>

namespace Quorrel::Arena {

// Runner: a wandering target that never fights back.
enum class PlayerType : int32_t { Player = 0, BOT = 1, Runner = 2 };
enum class GameState : int32_t { Loading = 0, Ready = 1, Play = 2, End = 3 };
enum class BotState : int32_t { Move = 0, Attack = 1, Idle = 2, PickUpWeapon = 3 };

const char* ToString(PlayerType type);
const char* ToString(GameState state);
const char* ToString(BotState state);

} // namespace Quorrel::Arena
