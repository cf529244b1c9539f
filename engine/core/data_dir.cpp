/*
 * Picks the application's data folder and makes it ready for writing. chooseDataDir() works out a
 * path without creating anything, openDataDir() feeds it the environment, and openDataDirAt()
 * creates and checks the folder before handing out a DataDir. A folder that cannot be used comes
 * back as a message in the result.
 */
#include "engine/core/data_dir.h"

#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

std::string DataDir::file(std::string_view name) const {
    // Joining with an absolute name would drop path_, hence the first check. The second refuses
    // two dots in a row anywhere, so a..b fails too.
    assert(!name.empty() && name.front() != '/' && "data-folder names are relative");
    assert(name.find("..") == std::string_view::npos && "data-folder names stay inside it");
    return (fs::path(path_) / fs::path(name)).string();
}

namespace {
// "/a/b/" and "/a/./b" both become "/a/b", so log lines and joined paths read cleanly.
std::string clean(const fs::path& p) {
    fs::path n = p.lexically_normal();
    // After normalising, /a/b/ still ends in a slash and has an empty file name, so its parent
    // /a/b is taken; the root is left alone.
    if (!n.has_filename() && n != n.root_path()) n = n.parent_path();
    return n.string();
}
} // namespace

std::string chooseDataDir(const std::string& explicitDir, const std::string& appFolder,
                          const char* xdgDataHome, const char* home) {
    std::error_code ec;
    if (!explicitDir.empty()) {
        const fs::path abs = fs::absolute(explicitDir, ec);
        return ec ? explicitDir : clean(abs);
    }
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && xdgDataHome[0] == '/') return clean(fs::path(xdgDataHome) / appFolder);
    if (home && home[0] == '/') return clean(fs::path(home) / ".local/share" / appFolder);
    return {};
}

DataDirResult openDataDir(const std::string& explicitDir, const std::string& appFolder) {
    const std::string path =
        chooseDataDir(explicitDir, appFolder, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (path.empty()) return {false, {}, "no data folder: give --data-dir, or set XDG_DATA_HOME or HOME"};
    return openDataDirAt(path);
}

DataDirResult openDataDirAt(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return {false, {}, "cannot create the data folder " + path + ": " + ec.message()};
    if (!fs::is_directory(path, ec)) return {false, {}, "the data folder " + path + " is not a folder"};
    // Making files in a folder takes search permission as well as write permission.
    if (::access(path.c_str(), W_OK | X_OK) != 0)
        return {false, {}, "the data folder " + path + " is not writable"};
    return {true, DataDir(path), {}};
}

} // namespace eng
