// quorrel-sheet-import: fills the mode, skin and outfit tables from the config sheet.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "tools/sheet/sheet_tool.h"

int main(int argc, char** argv) {
    eng::log::init("", true, eng::log::Level::Info);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = RunSheetImport(args, std::cout, std::cerr, eng::Settings::global());
    eng::log::shutdown();
    return code;
}
