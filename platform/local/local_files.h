#pragma once
// What the local platform stand-ins share: an identifier kept in a file of the data
// folder, a log of JSON lines, and continuations run on the main thread in a later frame
// (the way the phone SDKs answer their asynchronous calls).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace platform {

// The identifier stored at path, or a new random one (UUID form; random unset: the OS
// entropy source) written there. A file
// that cannot be written is logged; the new identifier then lasts for this run only.
std::string loadOrMakeId(const std::string& path, const std::function<uint32_t()>& random);
// Whether text looks like an identifier this module made (hex digits and dashes).
bool isStoredIdText(const std::string& text);

// Appends one JSON object per line; each line is flushed, so a killed run keeps what it
// wrote. A file that cannot be opened is logged once and the lines are dropped.
class JsonLinesLog {
  public:
    explicit JsonLinesLog(std::string path);
    ~JsonLinesLog();
    JsonLinesLog(const JsonLinesLog&) = delete;
    JsonLinesLog& operator=(const JsonLinesLog&) = delete;

    void write(const eng::Json& line);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::string buffer_; // reused for each line
};

// Work posted now runs at the next run() (the owner's per-frame pump); work posted while
// running waits for the run after.
class Continuations {
  public:
    void post(std::function<void()> work) { queued_.push_back(std::move(work)); }
    void run();
    size_t pending() const { return queued_.size(); }
    void clear() { queued_.clear(); }

  private:
    std::vector<std::function<void()>> queued_;
    std::vector<std::function<void()>> running_;
};

} // namespace platform
