#include "tools/sheet/read_config_sheet.h"

#include <algorithm>

namespace ReadConfigSheet {

std::vector<std::string> SmartSplit(std::string_view csv) {
    std::vector<std::string> records;
    std::string record;
    bool inQuotes = false;
    for (size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (inQuotes) {
            if (c != '"')
                record += c;
            else if (i + 1 < csv.size() && csv[i + 1] == '"')
                record += '"', ++i;
            else
                inQuotes = false;
            continue;
        }
        if (c == '"') {
            inQuotes = true;
        } else if (c == '\r' || c == '\n') {
            // A bare line feed ends a record too, so a file saved with LF line ends is
            // not read as one long header row.
            if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') ++i;
            records.push_back(std::move(record));
            record.clear();
        } else {
            record += c;
        }
    }
    records.push_back(std::move(record));
    return records;
}

namespace {

constexpr size_t kNone = std::string_view::npos;

// A quoted cell starting at the quote at `open`: greedy over (non-quote | doubled quote),
// then a closing quote; when the greedy run reaches the end of the line, the cell backs
// off to the last doubled quote whose first quote can close it. At least one character
// must lie between the quotes. Returns the closing quote's position, or kNone.
size_t quotedCellClose(std::string_view s, size_t open) {
    size_t q = open + 1;
    size_t backOff = kNone;
    while (q < s.size()) {
        if (s[q] != '"') {
            ++q;
        } else if (q + 1 < s.size() && s[q + 1] == '"') {
            if (q > open + 1) backOff = q;
            q += 2;
        } else {
            return q > open + 1 ? q : kNone;
        }
    }
    return backOff;
}

} // namespace

std::vector<std::string> SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    size_t p = 0;
    while (p < line.size()) {
        if (line[p] == ',') {
            cells.emplace_back();
            ++p;
            continue;
        }
        size_t begin = p, end = kNone, next = kNone;
        if (line[p] == '"') {
            if (const size_t close = quotedCellClose(line, p); close != kNone) {
                begin = p + 1;
                end = close;
                next = close + 1;
            }
        }
        if (end == kNone) {
            end = std::min(line.find(',', p), line.size());
            next = end;
        }
        cells.emplace_back(line.substr(begin, end - begin));
        p = next;
        if (p < line.size() && line[p] == ',') ++p;
    }
    return cells;
}

SheetTable SplitCsvGrid(std::string_view csv) {
    SheetTable rows;
    for (const std::string& record : SmartSplit(csv)) {
        SheetRow row = SplitCsvLine(record);
        for (std::string& cell : row) {
            for (size_t at = cell.find("\"\""); at != std::string::npos; at = cell.find("\"\"", at + 1))
                cell.erase(at, 1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace ReadConfigSheet
