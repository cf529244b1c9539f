/*
 * Message helpers for filling and export, plus the carriage-return removal FillData applies to
 * header and data cells before matching or converting them.
 */
#include "tools/sheet/sheet_fields.h"

std::string SheetPlace(size_t row, size_t column, std::string_view header) {
    return fmt::format("row {}, column {} \"{}\"", row + 1, SheetCells::ColumnLetters(column), header);
}

std::string WithoutCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

std::string QuoteCell(std::string_view text) {
    // Counts raw bytes, so text with escaped line feeds may show longer than this.
    constexpr size_t kMaxShown = 80;
    std::string shown;
    for (char c : text.substr(0, kMaxShown)) {
        if (c == '\n')
            shown += "\\n";
        else
            shown += c;
    }
    if (text.size() > kMaxShown) shown += "...";
    return fmt::format("\"{}\"", shown);
}
