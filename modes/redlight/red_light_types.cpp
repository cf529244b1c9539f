/*
 * Turns the mode's three state enums into fixed strings, one switch per enum. A value outside the
 * listed cases falls past its switch and reads as "Loading", "Idle" or "Ready", so callers get a
 * string literal they must not free, and no null.
 */
#include "modes/redlight/red_light_types.h"

namespace RedLightGreenLight {

const char* ToString(GameState state) {
    switch (state) {
    case GameState::Loading:
        return "Loading";
    case GameState::Ready:
        return "Ready";
    case GameState::Playing:
        return "Playing";
    case GameState::End:
        return "End";
    case GameState::Tutorial:
        return "Tutorial";
    }
    return "Loading";
}

const char* ToString(DollState state) {
    switch (state) {
    case DollState::Idle:
        return "Idle";
    case DollState::StartAttack:
        return "StartAttack";
    case DollState::Attacking:
        return "Attacking";
    }
    return "Idle";
}

const char* ToString(PlayerState state) {
    switch (state) {
    case PlayerState::Ready:
        return "Ready";
    case PlayerState::Run:
        return "Run";
    case PlayerState::Success:
        return "Success";
    }
    return "Ready";
}

} // namespace RedLightGreenLight
