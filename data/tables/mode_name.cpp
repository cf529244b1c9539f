/*
 * Turns enum values into member names and back through arrays indexed by member number. One
 * template serves each direction for both enums.
 */
#include "data/tables/mode_name.h"

#include <array>

namespace {

// Entry i names the member numbered i, so the order must follow the enum; a new member needs its
// name at the matching place.
constexpr std::array<std::string_view, 15> kModeNames = {
    "RedLightGreenLight", "GlassBridge", "SugarHoneyCombs",  "MarblesRace",     "TugOfWar",
    "BalanceLine",        "PopUpPirate", "CrocodileDentist", "RussianRoulette", "MissionShooter",
    "FinalRound",         "Game12",      "ShootingMarble",   "Game14",          "NightKilling",
};
constexpr std::array<std::string_view, 3> kUnlockNames = {"None", "Cash", "Ads"};

template <typename E, size_t N> std::string nameOf(E value, const std::array<std::string_view, N>& names) {
    const auto i = static_cast<int32_t>(value);
    // The sign is tested before the cast, which would make a negative number huge. Mode 20 gives
    // "20", which parse does not turn back into a mode.
    if (i >= 0 && static_cast<size_t>(i) < N) return std::string(names[static_cast<size_t>(i)]);
    return std::to_string(i);
}

template <typename E, size_t N>
std::optional<E> parse(std::string_view name, const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

std::string ToString(ModeName mode) {
    return nameOf(mode, kModeNames);
}
std::string ToString(UnlockType type) {
    return nameOf(type, kUnlockNames);
}
std::optional<ModeName> ParseModeName(std::string_view name) {
    return parse<ModeName>(name, kModeNames);
}
std::optional<UnlockType> ParseUnlockType(std::string_view name) {
    return parse<UnlockType>(name, kUnlockNames);
}
