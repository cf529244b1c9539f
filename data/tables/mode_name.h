#pragma once
// The modes and how skins are obtained. Both are stored by number (the player record and
// the tables); the names are for logs, analytics and hand-written tables.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ModeName : int32_t {
    RedLightGreenLight = 0,
    GlassBridge = 1,
    SugarHoneyCombs = 2,
    MarblesRace = 3,
    TugOfWar = 4,
    BalanceLine = 5,
    PopUpPirate = 6,
    CrocodileDentist = 7,
    RussianRoulette = 8,
    MissionShooter = 9,
    FinalRound = 10,
    Game12 = 11,
    ShootingMarble = 12,
    Game14 = 13,
    NightKilling = 14,
};

enum class UnlockType : int32_t {
    None = 0, // free
    Cash = 1, // bought with coins
    Ads = 2,  // unlocked by a watched rewarded advertisement
};

// The member's name; a value outside the enumeration (a newer record) gives its number.
std::string ToString(ModeName mode);
std::string ToString(UnlockType type);
// Exact member name (case-sensitive).
std::optional<ModeName> ParseModeName(std::string_view name);
std::optional<UnlockType> ParseUnlockType(std::string_view name);
