/*
 * Turns the spreadsheet text into UserName rows and, from those, one flat list of names to draw
 * from. FromCsv reads and filters the rows, then BuildNames derives names and homeNameCount from
 * userNames, so code that changes userNames has to call BuildNames again before it reads either.
 * LoadFile does the reading through loadTableFile, which falls back to BuiltIn when FromCsv yields
 * no rows.
 */
#include "data/tables/user_name.h"

#include <charconv>

#include "data/tables/csv.h"
#include "data/tables/json_fields.h"
#include "data/tables/table_file.h"
#include "data/tables/text.h"
#include "engine/core/log.h"

namespace {

std::vector<std::string> splitNames(std::string_view cell) {
    std::vector<std::string> out;
    size_t start = 0;
    // The last part has no separator after it, so end becomes the cell's size and start then
    // passes it, which ends the loop. "Ana; ;Leo" gives Ana and Leo: the blank middle part trims
    // to nothing and is dropped.
    while (start <= cell.size()) {
        size_t end = cell.find(';', start);
        if (end == std::string_view::npos) end = cell.size();
        const std::string_view part = TrimSpace(cell.substr(start, end - start));
        if (!part.empty()) out.emplace_back(part);
        start = end + 1;
    }
    return out;
}

bool isBlank(const CsvRow& row) {
    for (const std::string& c : row)
        if (!TrimSpace(c).empty()) return false;
    return true;
}

} // namespace

eng::Json ToJson(const UserName& row) {
    return {{"Id", row.Id}, {"FlagName", row.FlagName}, {"NameList", row.NameList}, {"Flag", row.Flag}};
}

std::optional<UserName> UserNameFromJson(const eng::Json& value) {
    FieldReader r(value, "UserName");
    if (!r.isObject()) return std::nullopt;
    UserName row;
    r.field("Id", row.Id)
        .field("FlagName", row.FlagName)
        .field("NameList", row.NameList)
        .field("Flag", row.Flag);
    return row;
}

NameTable NameTable::FromCsv(std::string_view text) {
    const CsvTable csv = ReadCsv(text);
    if (csv.unterminatedQuote)
        eng::log::warn("Name table: a quoted cell is not closed; it runs to the end of the file");
    NameTable t;
    for (size_t r = 2; r < csv.rows.size(); ++r) {
        const CsvRow& cells = csv.rows[r];
        const size_t line = r + 1; // as a spreadsheet numbers it
        if (isBlank(cells)) continue;
        UserName row;
        if (cells.size() > 2) row.NameList = splitNames(cells[2]);
        // This test also guards the indexing below: names come from column 2, so a row that gets
        // past it has at least three cells.
        if (row.NameList.empty()) {
            eng::log::warn("Name table row {}: no names; row skipped", line);
            continue;
        }
        const std::string_view id = TrimSpace(cells[0]);
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), row.Id);
        // from_chars stops at the first character that is no digit and still stores what it read:
        // "12a" puts 12 in row.Id. Comparing end with the cell's end catches that, and row.Id goes
        // back to 0.
        if (ec != std::errc() || end != id.data() + id.size()) {
            eng::log::warn("Name table row {}: Id \"{}\" is not a number; 0 is used", line, id);
            row.Id = 0;
        }
        row.FlagName = cells[1];
        if (cells.size() > 3)
            row.Flag = cells[3];
        else
            eng::log::warn("Name table row {}: no Flag cell; empty is used", line);
        t.userNames.push_back(std::move(row));
    }
    t.BuildNames();
    return t;
}

void NameTable::BuildNames() {
    names.clear();
    homeNameCount = 0;
    if (userNames.empty()) return;
    size_t home = kHomeRow;
    if (home >= userNames.size()) {
        eng::log::warn("Name table has {} rows, fewer than {}; the first row leads the name list",
                       userNames.size(), kHomeRow + 1);
        home = 0;
    }
    // The count is taken before the other rows are appended, so it covers the home row's names
    // alone; the loop then leaves that row out.
    names = userNames[home].NameList;
    homeNameCount = names.size();
    for (size_t r = 0; r < userNames.size(); ++r)
        if (r != home) names.insert(names.end(), userNames[r].NameList.begin(), userNames[r].NameList.end());
}

NameTable NameTable::BuiltIn() {
    NameTable t;
    t.userNames.push_back({.Id = 0,
                           .FlagName = "World",
                           .NameList = {"Alex", "Sam", "Mia", "Leo", "Nora", "Omar", "Yuki", "Ana", "Ivan",
                                        "Lina", "Kofi", "Priya"},
                           .Flag = ""});
    t.BuildNames();
    return t;
}

NameTable NameTable::LoadFile(const std::string& path, TableStatus* status) {
    auto parse = [](const std::string& text) -> std::optional<NameTable> {
        NameTable t = FromCsv(text);
        if (t.userNames.empty()) return std::nullopt;
        return t;
    };
    return loadTableFile<NameTable>(path, parse, &NameTable::BuiltIn, status);
}

NameTable NameTable::Load(const std::string& assetRoot, TableStatus* status) {
    return LoadFile(assetRoot + "/" + kFileName, status);
}
