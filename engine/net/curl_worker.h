#pragma once
// The transfer thread behind WebRequests (internal to the module): one libcurl multi
// handle driving every transfer at once. Commands come in under a lock and wake the
// thread; finished transfers go out through the sink, called on the transfer thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/web_request.h"

namespace eng {

class CurlWorker {
  public:
    using Clock = std::chrono::steady_clock;
    using Sink = std::function<void(uint64_t id, WebResult&& result)>;

    CurlWorker(std::string userAgent, Sink sink);
    // Drops every transfer (no results) and joins the thread; prompt even mid-transfer.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    void start(uint64_t id, WebRequestDef def, Clock::time_point queuedAt);
    // Drops the transfer without a result (nothing if it already finished).
    void cancel(uint64_t id);
    // Ends every running transfer with this error.
    void failAll(std::string error);

    bool ready() const { return multi_ != nullptr; }

  private:
    struct Command {
        enum class Kind { Start, Cancel, FailAll } kind;
        uint64_t id = 0;
        WebRequestDef def;
        Clock::time_point queuedAt;
        std::string error;
    };
    struct Transfer;

    void push(Command command);
    void run();
    void apply(Command& command);
    void begin(Command& command);
    // Removes the transfer; with a result it goes to the sink, otherwise it is dropped.
    void end(Transfer* t, WebResult* result);
    WebResult resultOf(Transfer& t, int curlCode);

    std::string userAgent_;
    Sink sink_;
    void* multi_ = nullptr; // CURLM*, kept out of the header
    std::mutex mutex_;
    std::vector<Command> commands_;
    bool stop_ = false;
    std::vector<std::unique_ptr<Transfer>> transfers_; // transfer thread only
    std::thread thread_;
};

} // namespace eng
