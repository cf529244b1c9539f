/*
 * Splits text into rows of cells in one pass over its characters, with a flag for being inside
 * quotes. Characters gather in one cell buffer; a separator moves it into the current row, and a
 * line end moves that row into the table.
 */
#include "data/tables/csv.h"

CsvTable ReadCsv(std::string_view text, char separator) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    CsvTable out;
    CsvRow row;
    std::string cell;
    bool inQuotes = false;
    bool atCellStart = true; // a quote opens a quoted cell only here; elsewhere it is text
    bool rowStarted = false; // anything read since the last row end
    auto endCell = [&] {
        row.push_back(std::move(cell));
        // A moved-from string has no guaranteed content, so it is emptied before reuse.
        cell.clear();
        atCellStart = true;
    };
    auto endRow = [&] {
        endCell();
        out.rows.push_back(std::move(row));
        row.clear();
        rowStarted = false;
    };

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c != '"')
                cell += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                cell += '"', ++i;
            else
                inQuotes = false;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRow();
            continue;
        }
        rowStarted = true;
        if (c == separator) {
            endCell();
        } else if (c == '"' && atCellStart) {
            inQuotes = true;
            atCellStart = false;
        } else {
            cell += c;
            atCellStart = false;
        }
    }
    out.unterminatedQuote = inQuotes;
    // Text "a,b" plus a line end gives one row, not two, while a blank line between rows gives a
    // row of one empty cell.
    if (rowStarted) endRow();
    return out;
}
