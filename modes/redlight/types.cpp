#include "modes/redlight/types.h"

#include <cstddef>

#include "shell/mode/mode_contract.h"

namespace RedLightGreenLight {

namespace {
// The name of value v in names (the first name for a value out of range).
template <size_t N> const char* nameOf(int32_t v, const char* const (&names)[N]) {
    return v >= 0 && static_cast<size_t>(v) < N ? names[v] : names[0];
}
} // namespace

const char* ToString(GameState state) {
    if (state == GameState::Playing) return "Playing";
    if (state == GameState::Tutorial) return "Tutorial";
    return Quorrel::ToString(static_cast<Quorrel::ModeGameState>(state));
}

const char* ToString(DollState state) {
    static const char* const names[] = {"Idle", "StartAttack", "Attacking"};
    return nameOf(static_cast<int32_t>(state), names);
}

const char* ToString(PlayerState state) {
    static const char* const names[] = {"Ready", "Run", "Success"};
    return nameOf(static_cast<int32_t>(state), names);
}

} // namespace RedLightGreenLight
