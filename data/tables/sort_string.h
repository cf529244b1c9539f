#pragma once
// The remote mode order: a ";"-separated list read as name, number, name, number...
// ("glass;3;redlight;0") that puts those modes first, in that order, with those badge
// thresholds; the other rows follow in table order with their authored thresholds.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/tables/game_play_config.h"

struct ModeBadge {
    ModeName mode = ModeName::RedLightGreenLight;
    int32_t badges = 0;

    bool operator==(const ModeBadge&) const = default;
};

// A token that is a number closes the open entry with it (a number with none open is
// ignored); a mode name opens a new entry, dropping an open one. Names are exact and
// case-sensitive; an unknown name is logged and skipped with the number after it (it
// drops an open entry too).
std::vector<ModeBadge> GetRemoteGameplayConfig(std::string_view text);

// The rows of the listed modes in entry order, each given the entry's threshold (in
// items too: the change lasts for the run). Entries without a row are skipped; a mode
// listed again is skipped (logged) so no row appears twice.
std::vector<GamePlayConfig> GetModeListed(std::vector<GamePlayConfig>& items,
                                          const std::vector<ModeBadge>& entries);
// Every row, in table order, whose mode no entry names.
std::vector<GamePlayConfig> GetModeNotListed(const std::vector<GamePlayConfig>& items,
                                             const std::vector<ModeBadge>& entries);

// Reorders the table by the sort string. Returns true when it did (the home menu then
// rebuilds its list); an empty or blank string, or one without a complete pair, leaves
// the table as it is.
bool ParseConfigSortMode(GamePlayConfigs& table, std::string_view modeSort);

// Integer text as the remote values are written: surrounding white space and a sign
// allowed, nothing else; nullopt when not an int32.
std::optional<int32_t> ParseInt32(std::string_view text);
