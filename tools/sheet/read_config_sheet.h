#pragma once
// Splitting the config sheet's CSV export into a table of cells, the way the sheet import
// has always read it. Two steps: records (quotes dropped, a record ends at a line end
// outside quotes), then cells (split at commas). Because the quotes are gone before the
// second step, a comma inside a quoted cell still splits it: the sheets keep commas out
// of their cells, and the export refuses to write one.
#include <string>
#include <string_view>
#include <vector>

namespace ReadConfigSheet {

using SheetRow = std::vector<std::string>;
// Row 0 holds the field names, row 1 is the authors' notes, data starts at row 2.
using SheetTable = std::vector<SheetRow>;

// Text -> records. Outside quotes a quote enters quotes (not kept) and a carriage return
// or a line feed ends the record (the line feed of a CR LF pair belongs to that end).
// Inside quotes a doubled quote keeps one quote, a single quote leaves quotes (not kept),
// anything else (line ends too) is kept. The text after the last record end is the last
// record, even when it is empty.
std::vector<std::string> SmartSplit(std::string_view csv);

// One record -> cells. At each position, in this order: a comma is an empty cell (the
// comma consumed); a quote starts a quoted cell that runs to the last quote it can close
// on (doubled quotes inside kept as they are); otherwise the cell runs to the next comma.
// The comma after a cell is consumed. A trailing comma therefore adds no cell.
std::vector<std::string> SplitCsvLine(std::string_view line);

// Text -> rows, each as wide as its own record (a reader takes a missing cell as empty:
// padding every row to the widest one would let one long row times many short ones fill
// the memory), every doubled quote in a cell replaced by one quote.
SheetTable SplitCsvGrid(std::string_view csv);

} // namespace ReadConfigSheet
