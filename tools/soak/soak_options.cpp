/*
 * Turns the command line into an Options value, starting from the defaults and reading name and
 * value pairs from left to right. Parsing stops at the first mistake, and a repeated option keeps
 * its last value.
 */
#include "tools/soak/soak_options.h"

#include <charconv>
#include <string_view>

namespace soak {

namespace {

// The whole text has to be a number in T's range: "10x", "" and " 5" fail, as does "-1" for an
// unsigned T.
template <typename T> bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

} // namespace

const char* usage() {
    return "usage: quorrel-soak [--levels N | --rounds N] [--seed S] [--data-dir DIR] [--warm-up N]\n"
           "                    [--growth-mib M] [--growth-kib K]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // The empty message is how main tells help (exit status 0) from a mistake (2), so text
            // left by the caller must go.
            error.clear();
            return std::nullopt;
        }
        // Options past this point all take a value, so an unknown one at the end of the line is
        // also reported as needing one.
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // Steps past the value so that the loop does not read it as an option, even if it begins
        // with dashes.
        const std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--levels")
            ok = parseNumber(value, o.levels) && o.levels > 0;
        else if (arg == "--rounds")
            ok = parseNumber(value, o.rounds) && o.rounds > 0;
        else if (arg == "--seed")
            ok = parseNumber(value, o.seed);
        else if (arg == "--data-dir")
            o.dataDir = value;
        else if (arg == "--warm-up")
            ok = parseNumber(value, o.warmUp) && o.warmUp >= 0;
        else if (arg == "--growth-mib")
            ok = parseNumber(value, o.growthMiB) && o.growthMiB >= 0;
        else if (arg == "--growth-kib")
            ok = parseNumber(value, o.growthKiB) && o.growthKiB >= 0;
        else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + std::string(arg) + ": '" + std::string(value) + "'";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace soak
