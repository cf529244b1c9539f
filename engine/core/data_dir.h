#pragma once
// The data folder: the preferences store, the log, the framework's save files and their
// backups, the promo cache and settings.json live here. Chosen by --data-dir DIR, else
// $XDG_DATA_HOME/<app folder>, else $HOME/.local/share/<app folder>, and created when
// missing. The app names its folder and its files beyond these.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class DataDir {
  public:
    static constexpr const char* kPrefsFile = "prefs.sqlite";
    static constexpr const char* kSettingsFile = "settings.json";

    DataDir() = default;
    explicit DataDir(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // A path inside the folder. name is ours, relative and without "..": asserted.
    std::string file(std::string_view name) const;
    std::string prefsPath() const { return file(kPrefsFile); }
    std::string settingsPath() const { return file(kSettingsFile); }

  private:
    std::string path_;
};

struct DataDirResult {
    bool ok = false;
    DataDir dir;       // set when ok
    std::string error; // why not, when !ok
};

// Which folder to use (absolute, not yet created); empty when there is no way to tell.
// explicitDir: the --data-dir value or ""; appFolder: the folder's name under the user's
// data home. The environment values may be null.
std::string chooseDataDir(const std::string& explicitDir, const std::string& appFolder,
                          const char* xdgDataHome, const char* home);

// Chooses from the real environment, then creates the folder (and its parents).
DataDirResult openDataDir(const std::string& explicitDir, const std::string& appFolder);
// Creates a chosen folder; fails when it cannot be created or written.
DataDirResult openDataDirAt(const std::string& path);

} // namespace eng
