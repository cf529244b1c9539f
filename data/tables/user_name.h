#pragma once
// The country/name table: names for the bots' name tags, one row per country. Read once
// at start-up from the spreadsheet file beside the table assets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/table_status.h"
#include "engine/core/json.h"

struct UserName {
    int32_t Id = 0;
    std::string FlagName;
    std::vector<std::string> NameList;
    std::string Flag;

    bool operator==(const UserName&) const = default;
};

eng::Json ToJson(const UserName& row);
std::optional<UserName> UserNameFromJson(const eng::Json& value);

struct NameTable {
    static constexpr const char* kFileName = "Quorrel 3D_Config Skin - Config Country.csv";
    // The row most bot names come from: its names lead the name list.
    static constexpr size_t kHomeRow = 12;

    std::vector<UserName> userNames; // data rows in file order
    std::vector<std::string> names;  // the home row's names, then every other row's in row order
    size_t homeNameCount = 0;        // how many of names (at the front) are the home row's

    // Skips the two header rows. Per data row: column 0 Id, 1 FlagName, 2 NameList (split
    // at ";", parts trimmed, empty parts dropped), 3 Flag; further columns ignored.
    // Blank rows are skipped; a row without names is logged and skipped (a name draw
    // from it would have nothing to pick); a row without a Flag cell gets "" (logged);
    // an Id that is not a number becomes 0 (logged). With fewer than 13 rows the first
    // row leads the name list (logged).
    static NameTable FromCsv(std::string_view text);
    // One row of a dozen names: the least a name draw needs.
    static NameTable BuiltIn();
    // Reads assetRoot/kFileName; a missing file or one without usable rows gives BuiltIn().
    static NameTable Load(const std::string& assetRoot, TableStatus* status = nullptr);
    static NameTable LoadFile(const std::string& path, TableStatus* status = nullptr);

    // Fills names and homeNameCount from userNames.
    void BuildNames();
};
