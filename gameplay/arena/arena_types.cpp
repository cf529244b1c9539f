/*
 * Turns the fighter and bot enumerations into fixed names, returned as string literals that
 * callers must not free.
 */
#include "gameplay/arena/arena_types.h"

namespace Quorrel::Arena {

const char* ToString(PlayerType type) {
    switch (type) {
    case PlayerType::Player:
        return "Player";
    case PlayerType::BOT:
        return "BOT";
    case PlayerType::Runner:
        return "Runner";
    }
    // Reached only by a value outside the enumerators, such as 7 cast to the type.
    return "Player";
}

const char* ToString(BotState state) {
    switch (state) {
    case BotState::Move:
        return "Move";
    case BotState::Attack:
        return "Attack";
    case BotState::Idle:
        return "Idle";
    case BotState::PickUpWeapon:
        return "PickUpWeapon";
    }
    return "Move";
}

} // namespace Quorrel::Arena
