#pragma once
// The quorrel-sheet-import command line: import a tab of the config sheet (a local CSV
// file or a download) into a table file, export a table file to CSV, or print a tab's
// editing address. A failed import writes nothing. See tools/README.md.
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/sheet/download.h"

namespace eng {
class Settings;
}

// Exit codes: 0 done, 1 failed (the message says why; nothing was written), 2 bad usage.
// args excludes the program name. settings receives the tool's defaults and --settings.
int RunSheetImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   eng::Settings& settings, const DownloadDef& download = {});
