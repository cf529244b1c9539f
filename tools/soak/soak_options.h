#pragma once
// Command-line options of quorrel-soak.
#include <cstdint>
#include <optional>
#include <string>

namespace soak {

struct Options {
    int levels = 100;
    int rounds = 0; // when given: that many levels of every registered mode, instead of levels
    uint64_t seed = 1;
    std::string dataDir; // empty: a fresh folder under the system's temporary folder
    // Levels played before the resident memory is taken as the base; -1: two of every mode.
    int warmUp = -1;
    // Growth after warm-up that fails the soak: both a rise above growthMiB and a trend
    // above growthKiB a level, from the second quarter of the levels after warm-up to the last.
    double growthMiB = 4;
    double growthKiB = 4;
};

// Parses argv; nullopt with a message for the user on a bad option (empty for --help).
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usage();

} // namespace soak
