/*
 * Reorders the mode table and sets its badge thresholds from a text such as "glass;3;tug;5".
 * ParseConfigSortMode drives it: GetRemoteGameplayConfig turns the text into entries,
 * GetModeListed picks the named rows in that order, and GetModeNotListed gives the rows to put
 * after them.
 */
#include "data/tables/sort_string.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "data/tables/text.h"
#include "engine/core/log.h"

namespace {

// Modes without a token here cannot be named in the text, so their rows go behind the listed ones.
// "marble" means ShootingMarble, not MarblesRace.
constexpr std::array<std::pair<std::string_view, ModeName>, 10> kTokens = {{
    {"redlight", ModeName::RedLightGreenLight},
    {"glass", ModeName::GlassBridge},
    {"dalgona", ModeName::SugarHoneyCombs},
    {"tug", ModeName::TugOfWar},
    {"crocodile", ModeName::CrocodileDentist},
    {"roulette", ModeName::RussianRoulette},
    {"mission", ModeName::MissionShooter},
    {"final", ModeName::FinalRound},
    {"marble", ModeName::ShootingMarble},
    {"night", ModeName::NightKilling},
}};

} // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
    text = TrimSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked at each digit, so a long number cannot overflow int64. The one extra lets
        // "-2147483648" through; the same digits without the sign fail the final range test.
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::vector<ModeBadge> GetRemoteGameplayConfig(std::string_view text) {
    std::vector<ModeBadge> entries;
    // The mode still waiting for its number. An entry is stored only when a number follows:
    // "glass;tug;5" gives TugOfWar alone, and in "glass;3;7" the 7 is ignored.
    std::optional<ModeBadge> open;
    size_t start = 0;
    while (true) {
        // The last token has no ';' after it, so a failed find is cut to the text's length, which
        // also ends the loop below.
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string_view token = text.substr(start, end - start);
        if (const std::optional<int32_t> n = ParseInt32(token)) {
            if (open) {
                open->badges = *n;
                entries.push_back(*open);
                open.reset();
            }
        } else {
            const auto known =
                std::find_if(kTokens.begin(), kTokens.end(), [&](const auto& t) { return t.first == token; });
            if (known != kTokens.end()) {
                open = ModeBadge{.mode = known->second};
            } else {
                // Read as some other mode, it would give that mode this threshold.
                eng::log::warn("mode_sort: \"{}\" is not a mode name; skipped", token);
                open.reset();
            }
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return entries;
}

// Also changes items: the threshold is written into the row there before the row is copied out.
// Entries for modes that have no row are passed over.
std::vector<GamePlayConfig> GetModeListed(std::vector<GamePlayConfig>& items,
                                          const std::vector<ModeBadge>& entries) {
    std::vector<GamePlayConfig> listed;
    std::vector<ModeName> seen;
    for (const ModeBadge& e : entries) {
        auto row = std::find_if(items.begin(), items.end(),
                                [&](const GamePlayConfig& r) { return r.modeName == e.mode; });
        if (row == items.end()) continue;
        // Without this test a mode named twice would appear twice in the list, and its later
        // number would replace the first.
        if (std::find(seen.begin(), seen.end(), e.mode) != seen.end()) {
            eng::log::warn("mode_sort lists {} more than once; only its first place counts",
                           ToString(e.mode));
            continue;
        }
        seen.push_back(e.mode);
        row->requireBadge = e.badges;
        listed.push_back(*row);
    }
    return listed;
}

std::vector<GamePlayConfig> GetModeNotListed(const std::vector<GamePlayConfig>& items,
                                             const std::vector<ModeBadge>& entries) {
    std::vector<GamePlayConfig> rest;
    for (const GamePlayConfig& row : items) {
        const bool named = std::any_of(entries.begin(), entries.end(),
                                       [&](const ModeBadge& e) { return e.mode == row.modeName; });
        if (!named) rest.push_back(row);
    }
    return rest;
}

bool ParseConfigSortMode(GamePlayConfigs& table, std::string_view modeSort) {
    // Also true for an empty text, so a blank setting leaves the table alone and logs nothing.
    if (std::all_of(modeSort.begin(), modeSort.end(), IsSpace)) return false;
    const std::vector<ModeBadge> entries = GetRemoteGameplayConfig(modeSort);
    // With no complete entry the table keeps its order and thresholds.
    if (entries.empty()) return false;
    std::vector<GamePlayConfig> items = GetModeListed(table.Items, entries);
    // Both helpers read table.Items, so it is replaced only after they are done. Unlisted rows
    // keep their order and thresholds.
    std::vector<GamePlayConfig> rest = GetModeNotListed(table.Items, entries);
    items.insert(items.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    table.Items = std::move(items);
    return true;
}
