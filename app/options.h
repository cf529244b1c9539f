#pragma once
// Command-line options of the quorrel binary.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

enum class NetworkMode { Auto, Online, Offline };

struct Options {
    bool headless = false;
    bool offscreen = false;
    bool driver = false;
    bool cheats = false;
    std::string dataDir;      // empty: the XDG default
    std::string settingsFile; // empty: settings.json in the data folder
    uint64_t seed = 0;
    bool seedGiven = false;
    double frameTime = 1.0 / 60.0; // seconds per frame in headless runs and under the driver
    int width = 720;
    int height = 1280;
    NetworkMode network = NetworkMode::Auto;
};

// Parses argv; on a bad option returns nullopt and sets error to a message for the user.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();

} // namespace app
