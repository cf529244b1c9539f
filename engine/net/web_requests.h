#pragma once
// Web requests of one engine: GETs run on a transfer thread (libcurl), results come back
// on the main thread in the engine's update phase, in order of completion. No call here
// waits for the network, so no request ever stalls a frame.
//
// A request either has a callback (called once on the main thread, then forgotten) or is
// polled: isDone() turns true in the update that delivers it, and poll() hands the result
// over once. A cancelled request delivers nothing. Even a request that fails at once
// (bad URL, offline) is delivered by a later update, never inside get().
//
// Destroying the system stops every transfer promptly; no callback runs after that.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/web_request.h"

namespace eng {

class CurlWorker;

struct WebRequestsDef {
    std::string userAgent; // "Name/version" of the app; empty: no User-Agent header
};

class WebRequests : public EngineSystem {
  public:
    using Callback = std::function<void(const WebResult&)>;

    // Hooks itself into the engine's frame until destroyed; destroy it before the engine.
    explicit WebRequests(Engine& engine, const WebRequestsDef& def = {});
    ~WebRequests() override;
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // The system hooked into engine most recently and still alive; null if none.
    static WebRequests* find(const Engine& engine);

    WebRequestId get(WebRequestDef def, Callback callback = {});
    // True when the request was still waiting; its callback will not be called.
    bool cancel(WebRequestId id);
    // True once the result was delivered, and for requests that are gone (taken,
    // called back, cancelled, unknown): nothing more will come for them.
    bool isDone(WebRequestId id) const;
    // The result of a delivered request without a callback, handed over once.
    std::optional<WebResult> poll(WebRequestId id);
    // Requests not yet delivered.
    size_t pendingCount() const;

    // Offline: every new request fails with "offline", and so do those in flight.
    void setOffline(bool offline);
    bool offline() const { return offline_; }

    // Delivers finished requests (the engine calls it each frame).
    void update() override;

  private:
    struct Entry {
        Callback callback;
        std::optional<WebResult> result;
    };
    struct Inbox {
        std::mutex mutex;
        std::vector<std::pair<uint64_t, WebResult>> done;
    };

    void fail(uint64_t id, std::string error);

    Engine& engine_;
    std::unordered_map<uint64_t, Entry> entries_;
    Inbox inbox_;
    std::vector<std::pair<uint64_t, WebResult>> delivering_;
    std::unique_ptr<CurlWorker> worker_;
    uint64_t nextId_ = 1;
    bool offline_ = false;
};

} // namespace eng
