#pragma once
// Filling records from a sheet by matching header names to fields. Each record type has
// a table of its fields (name, how a cell converts, how the value is written back), so
// any record whose fields have a cell form can be filled; FillData does the matching.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "tools/sheet/read_config_sheet.h"
#include "tools/sheet/sheet_cells.h"

template <typename T> struct SheetField {
    std::string name;
    const char* expected = ""; // what a cell must hold, for messages and the notes row
    std::function<bool(T&, std::string_view)> read;
    std::function<std::optional<std::string>(const T&)> write;
};

template <typename T, typename M> SheetField<T> sheetField(std::string name, M T::*member) {
    return {std::move(name), SheetCells::Expected<M>(),
            [member](T& record, std::string_view cell) { return SheetCells::ReadCell(cell, record.*member); },
            [member](const T& record) { return SheetCells::WriteCell(record.*member); }};
}

template <typename T> struct FillResult {
    std::vector<T> records;
    std::vector<size_t> sheetRows; // row index in the table of each record
    std::string error;             // empty on success; on failure records is empty
    bool ok() const { return error.empty(); }
};

// "row 4, column C "requireBadge"" with the row as the sheet numbers it (from 1).
std::string SheetPlace(size_t row, size_t column, std::string_view header);
std::string WithoutCarriageReturns(std::string_view text);
// A cell's text for a one-line message: line feeds shown as \n, long text cut.
std::string QuoteCell(std::string_view text);

// One record per row from row 2 on, stopping at the first row whose first cell is empty.
// Header cells (carriage returns removed) name fields; a column naming no field is
// skipped. Per record and matched column: an empty cell keeps the field's default,
// anything else must convert or the fill stops with a message naming row, column and
// text. keyColumn, when given, must be one of the matched columns: without it the sheet
// is not this table (a wrong tab id, a sign-in page).
template <typename T>
FillResult<T> FillData(const ReadConfigSheet::SheetTable& table, const std::vector<SheetField<T>>& fields,
                       std::string_view keyColumn = {}) {
    FillResult<T> result;
    if (table.empty()) {
        result.error = "the sheet is empty";
        return result;
    }
    struct Column {
        size_t index;
        const SheetField<T>* field;
        std::string header;
    };
    std::vector<Column> columns;
    bool keyFound = keyColumn.empty();
    for (size_t c = 0; c < table[0].size(); ++c) {
        std::string header = WithoutCarriageReturns(table[0][c]);
        if (header.empty()) continue;
        auto it = std::find_if(fields.begin(), fields.end(),
                               [&](const SheetField<T>& f) { return f.name == header; });
        if (it == fields.end()) {
            eng::log::info("Sheet column {} \"{}\" names no field; it is skipped",
                           SheetCells::ColumnLetters(c), header);
            continue;
        }
        keyFound = keyFound || header == keyColumn;
        columns.push_back({c, &*it, std::move(header)});
    }
    if (!keyFound) {
        result.error = fmt::format("the header row has no \"{}\" column; is this the right tab?", keyColumn);
        return result;
    }

    size_t row = 2;
    for (; row < table.size() && !table[row].empty() && !table[row][0].empty(); ++row) {
        T record{};
        for (const Column& col : columns) {
            const std::string cell =
                col.index < table[row].size() ? WithoutCarriageReturns(table[row][col.index]) : "";
            if (cell.empty()) continue;
            if (!col.field->read(record, cell)) {
                result.error = fmt::format("{}: {} is not {}", SheetPlace(row, col.index, col.header),
                                           QuoteCell(cell), col.field->expected);
                result.records.clear();
                result.sheetRows.clear();
                return result;
            }
        }
        result.records.push_back(std::move(record));
        result.sheetRows.push_back(row);
    }
    size_t skipped = 0;
    for (size_t r = row + 1; r < table.size(); ++r)
        if (std::any_of(table[r].begin(), table[r].end(), [](const std::string& c) { return !c.empty(); }))
            ++skipped;
    if (skipped > 0)
        eng::log::warn("Sheet row {} has an empty first cell, which ends the table; {} later rows with data "
                       "are not read",
                       row + 1, skipped);
    return result;
}
