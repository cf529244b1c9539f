// The CSV reader and the country/name table it feeds: rows written back with every cell
// quoted read again as the same rows.
#include "data/tables/csv.h"
#include "data/tables/user_name.h"
#include "fuzz/fuzz_target.h"

namespace {

// Quotes around every cell let separators and line breaks inside it survive, and a quote within a
// cell is doubled: a"b is written as "a""b".
std::string quoted(const CsvTable& table, char separator) {
    std::string out;
    for (const CsvRow& row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += separator;
            out += '"';
            for (char c : row[i])
                out += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += '"';
        }
        out += '\n';
    }
    return out;
}

} // namespace

QUORREL_FUZZ_TARGET(csv) {
    fuzz::quietLog();
    const std::string_view text = fuzz::text(data, size);
    // The same bytes are split both ways: a;b is one cell with the comma and two with the
    // semicolon.
    for (const char separator : {',', ';'}) {
        const CsvTable table = ReadCsv(text, separator);
        for (const CsvRow& row : table.rows)
            FUZZ_CHECK(!row.empty());
        // Text that ends inside a quote is not held to the round trip.
        if (table.unterminatedQuote) continue;
        const CsvTable again = ReadCsv(quoted(table, separator), separator);
        FUZZ_CHECK(!again.unterminatedQuote);
        FUZZ_CHECK(again.rows == table.rows);
    }
    // The name table gets the raw text, even when its quotes do not close.
    const NameTable names = NameTable::FromCsv(text);
    FUZZ_CHECK(names.homeNameCount <= names.names.size());
    for (const UserName& row : names.userNames)
        FUZZ_CHECK(!row.NameList.empty());
    return 0;
}
