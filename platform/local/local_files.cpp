/*
 * Provides a persisted identifier, an appending log of JSON lines, and a queue of work run later
 * in one batch. Disk trouble is logged and does not stop the caller: an identifier that cannot be
 * saved still serves this run, and a log that fails once writes nothing more.
 */
#include "platform/local/local_files.h"

#include <random>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace platform {

// Checks only length and characters, so the 36-character identifiers made below pass. Uppercase
// hex does not, and a file holding it is replaced.
bool isStoredIdText(const std::string& text) {
    if (text.size() < 8 || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
    return true;
}

std::string loadOrMakeId(const std::string& path, const std::function<uint32_t()>& random) {
    if (std::optional<std::string> stored = eng::readFile(path)) {
        std::string text = *stored;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        if (isStoredIdText(text)) return text;
        eng::log::warn("The identifier file {} is unreadable; a new identifier replaces it", path);
    }
    std::random_device device;
    auto draw = [&]() -> uint32_t { return random ? random() : device(); };
    // The draws happen in the order a, b, c, d, so a repeatable random gives a repeatable
    // identifier. The top 14 bits of c fill the variant group, which lies between 8000 and bfff,
    // and its low 16 bits end the text.
    const uint32_t a = draw(), b = draw(), c = draw(), d = draw();
    // Version 4, variant 1, as a random UUID has them.
    const std::string id = fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:08x}{:04x}", a, b >> 16, b & 0xfff,
                                       0x8000 | (c >> 18), d, c & 0xffff);
    if (!eng::writeFileAtomic(path, id + "\n"))
        eng::log::warn("Cannot write the identifier file {}; the identifier lasts for this run only", path);
    return id;
}

JsonLinesLog::JsonLinesLog(std::string path) : path_(std::move(path)) {}

JsonLinesLog::~JsonLinesLog() {
    if (file_) std::fclose(file_);
}

void JsonLinesLog::write(const eng::Json& line) {
    if (failed_) return;
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "ab");
        if (!file_) {
            failed_ = true;
            eng::log::warn("Cannot open the event log {}; its events are not written", path_);
            return;
        }
    }
    buffer_.clear();
    buffer_ = line.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    buffer_.push_back('\n');
    // Flushing after each line hands it to the system at once, so finished lines survive a crash
    // of the process.
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() || std::fflush(file_) != 0) {
        failed_ = true;
        eng::log::warn("Writing the event log {} failed; its later events are not written", path_);
    }
}

void Continuations::run() {
    if (queued_.empty()) return;
    // Swapped out first, so work that queues more leaves it for the next run() and does not grow
    // the list being walked.
    running_.swap(queued_);
    for (auto& work : running_)
        work();
    running_.clear();
}

} // namespace platform
