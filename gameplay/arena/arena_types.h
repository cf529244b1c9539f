#pragma once
// The enumerations the arena modes share: who drives a fighter and what a computer-
// controlled one is doing; with their names for the driver. Where the match stands is the
// mode controller's ModeGameState.
#include <cstdint>

namespace Quorrel::Arena {

// Runner: a wandering target that never fights back.
enum class PlayerType : int32_t { Player = 0, BOT = 1, Runner = 2 };
enum class BotState : int32_t { Move = 0, Attack = 1, Idle = 2, PickUpWeapon = 3 };

const char* ToString(PlayerType type);
const char* ToString(BotState state);

} // namespace Quorrel::Arena
