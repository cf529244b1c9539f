/*
 * Sends each line that passes the level filter to spdlog and to an in-memory ring that callers can
 * poll by sequence number. One mutex guards the logger, ring, counter and level together. If init
 * has not run, the first accepted line creates a logger on standard error.
 */
#include "engine/core/log.h"

#include <deque>
#include <mutex>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace eng::log {
namespace {

constexpr size_t kRingSize = 4096;

struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::deque<Line> ring;
    uint64_t next = 1;
    Level minLevel = Level::Info;
};

State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum toSpd(Level l) {
    switch (l) {
    case Level::Debug:
        return spdlog::level::debug;
    case Level::Info:
        return spdlog::level::info;
    case Level::Warn:
        return spdlog::level::warn;
    case Level::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

// Swaps in a new logger but leaves the ring and its numbering alone, so a reader polling by number
// loses nothing across a second call.
void init(const std::string& logFilePath, bool toStderr, Level minLevel) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<spdlog::sink_ptr> sinks;
    if (toStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    if (!logFilePath.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFilePath, false));
        } catch (const spdlog::spdlog_ex&) {
            // An unwritable data folder must not stop the game; stderr still works.
        }
    }
    s.logger = std::make_shared<spdlog::logger>("log", sinks.begin(), sinks.end());
    s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    s.logger->set_level(toSpd(minLevel));
    s.logger->flush_on(spdlog::level::info);
    s.minLevel = minLevel;
}

void shutdown() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.logger) s.logger->flush();
    // A later write finds null here and makes a new logger for standard error only.
    s.logger.reset();
}

void write(Level level, std::string_view text) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // A dropped line takes no sequence number, so the numbers in the ring run without gaps.
    if (level < s.minLevel) return;
    if (!s.logger) {
        // Before init (tests, early start-up): standard error only.
        s.logger = std::make_shared<spdlog::logger>("log", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    }
    s.logger->log(toSpd(level), "{}", text);
    s.ring.push_back(Line{s.next++, level, std::string(text)});
    if (s.ring.size() > kRingSize) s.ring.pop_front();
}

std::vector<Line> since(uint64_t seq) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<Line> out;
    for (const Line& l : s.ring)
        if (l.seq >= seq) out.push_back(l);
    return out;
}

// The number the next accepted line will get; passed to since later, it yields just the lines
// written after this call.
uint64_t nextSeq() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.next;
}

const char* levelName(Level level) {
    switch (level) {
    case Level::Debug:
        return "debug";
    case Level::Info:
        return "info";
    case Level::Warn:
        return "warn";
    case Level::Error:
        return "error";
    }
    return "info";
}

} // namespace eng::log
