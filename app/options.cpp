/*
 * Turns the command line into an Options value in one pass from left to right, so the last of a
 * repeated option wins. The first bad argument ends the pass with nullopt and a message in error,
 * and the half-filled Options is dropped. Rules between options are checked after the loop, when
 * all of them are known.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace app {

namespace {

// from_chars stops at the first character it cannot use and still reports success, so the end
// check is what refuses "12x". Empty text fails as well.
template <typename T> bool parseNumber(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

const char* usage() {
    return "usage: quorrel [--headless | --offscreen] [--driver] [--data-dir DIR] [--settings FILE]\n"
           "               [--seed N] [--frame-time SECONDS] [--size WxH] [--network auto|online|offline]\n"
           "               [--cache-dir DIR] [--cheats]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument whatever it looks like: "--data-dir --driver" names a folder
        // "--driver". Moving i keeps the loop from reading the value as an option.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--offscreen")
            o.offscreen = true;
        else if (a == "--driver")
            o.driver = true;
        else if (a == "--cheats")
            o.cheats = true;
        else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--cache-dir") {
            if (!value(v)) return std::nullopt;
            o.cacheDir = v;
        } else if (a == "--settings") {
            if (!value(v)) return std::nullopt;
            o.settingsFile = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, o.seed)) {
                error = "--seed needs a non-negative integer, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            // Kept apart from the number so that --seed 0 still counts as a given seed.
            o.seedGiven = true;
        } else if (a == "--frame-time") {
            if (!value(v)) return std::nullopt;
            // Written as !(x > 0) because from_chars accepts "nan", which a x <= 0 test would let
            // through.
            if (!parseNumber(v, o.frameTime) || !(o.frameTime > 0.0) || o.frameTime > 1.0) {
                error = "--frame-time needs seconds in (0, 1], not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            // The npos test must come first, as x + 1 would wrap to 0. "800x600x2" splits into
            // "800" and "600x2", and the second part is refused.
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 8192 ||
                o.height > 8192) {
                error = "--size needs WIDTHxHEIGHT between 64 and 8192, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--network") {
            if (!value(v)) return std::nullopt;
            if (v == "auto")
                o.network = NetworkMode::Auto;
            else if (v == "online")
                o.network = NetworkMode::Online;
            else if (v == "offline")
                o.network = NetworkMode::Offline;
            else {
                error = "--network needs auto, online or offline, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--help" || a == "-h") {
            // An empty error is how main() tells a help request, exit code 0, from a bad command
            // line, exit code 2.
            error.clear();
            return std::nullopt;
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    if (o.headless && o.offscreen) {
        error = "--headless and --offscreen exclude each other";
        return std::nullopt;
    }
    return o;
}

} // namespace app
