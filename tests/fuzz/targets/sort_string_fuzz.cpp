// The remote mode order: whatever the string, the table keeps every row exactly once.
#include <algorithm>

#include "data/tables/sort_string.h"
#include "fuzz/fuzz_target.h"

QUORREL_FUZZ_TARGET(sort_string) {
    fuzz::quietLog();
    const std::string_view text = fuzz::text(data, size);
    GamePlayConfigs table;
    // One row for each mode value from 0 to 14, so a lost or repeated row can be told by its mode.
    for (int m = 0; m < 15; ++m)
        table.Items.push_back({.modeName = static_cast<ModeName>(m), .isReady = true, .requireBadge = m});
    for (const ModeBadge& e : GetRemoteGameplayConfig(text))
        FUZZ_CHECK(static_cast<int>(e.mode) >= 0 && static_cast<int>(e.mode) < 15);
    ParseConfigSortMode(table, text);
    FUZZ_CHECK(table.Items.size() == 15);
    // The total alone would miss one mode lost and another doubled, which still makes 15.
    for (int m = 0; m < 15; ++m)
        FUZZ_CHECK(std::count_if(table.Items.begin(), table.Items.end(), [m](const GamePlayConfig& r) {
                       return r.modeName == static_cast<ModeName>(m);
                   }) == 1);
    (void)ParseInt32(text);
    return 0;
}
