#pragma once
// A small CSV reader for the authored spreadsheets: quoted cells (separators, quotes as
// "" and line breaks inside them), CRLF, LF or CR line ends, a last line with or without
// a line end, and a UTF-8 byte-order mark. Rows keep their own width: a short row is
// short, callers decide what a missing cell means.
#include <string>
#include <string_view>
#include <vector>

using CsvRow = std::vector<std::string>;

struct CsvTable {
    std::vector<CsvRow> rows;
    // The text ended inside a quoted cell; that cell runs to the end of the text.
    bool unterminatedQuote = false;
};

CsvTable ReadCsv(std::string_view text, char separator = ',');
