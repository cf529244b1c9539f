#pragma once
// Logging: spdlog to a log file in the data folder and to standard error (never
// standard output: the driver owns it). Recent lines are also kept in memory with a
// sequence number so the driver's "log" request can read them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace eng::log {

enum class Level { Debug, Info, Warn, Error };

struct Line {
    uint64_t seq;
    Level level;
    std::string text;
};

// Opens the log file (empty path: none) and the stderr sink. Safe to call again.
void init(const std::string& logFilePath, bool toStderr = true, Level minLevel = Level::Info);
void shutdown();

void write(Level level, std::string_view text);

// Lines with seq >= since, oldest first. The ring keeps the last few thousand lines.
std::vector<Line> since(uint64_t seq);
uint64_t nextSeq();
const char* levelName(Level level);

// An address as log lines show it: without its query or fragment, which may carry keys
// and tokens.
inline std::string_view urlForLog(std::string_view url) {
    return url.substr(0, url.find_first_of("?#"));
}

template <typename... A> void debug(fmt::format_string<A...> f, A&&... a) {
    write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A> void info(fmt::format_string<A...> f, A&&... a) {
    write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A> void warn(fmt::format_string<A...> f, A&&... a) {
    write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A> void error(fmt::format_string<A...> f, A&&... a) {
    write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

} // namespace eng::log
