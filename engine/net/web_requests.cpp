/*
 * Gives each GET an id and an entry, hands it to the transfer thread and brings the outcome back
 * to the main thread. Worker results and failures found before a transfer starts both land in the
 * inbox under its mutex; update() swaps the inbox out and matches ids to entries. An entry with a
 * callback is erased and called, while one without keeps its result until poll() or cancel()
 * removes it. No lock guards entries_, so it must stay with the main thread.
 */
#include "engine/net/web_requests.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>

#include <curl/curl.h>

#include "engine/core/log.h"
#include "engine/net/curl_worker.h"

namespace eng {

namespace {

// Once per process, before any thread of ours exists; never cleaned up, since other
// engines of the process may still use libcurl.
bool initCurl() {
    // The static is initialised once and a failure sticks: later calls return the same false
    // without trying again.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

// Header names and values come from callers' data: a line break would smuggle in another
// header, so such headers fail the request.
std::string checkHeaders(const WebRequestDef& def) {
    for (const auto& [name, value] : def.headers) {
        if (name.empty() || name.find_first_of(":\r\n \t") != std::string::npos)
            return "bad request header name \"" + name + "\"";
        if (value.find_first_of("\r\n") != std::string::npos) return "bad value for request header " + name;
    }
    return {};
}

} // namespace

WebRequests::WebRequests(Engine& engine, const WebRequestsDef& def) : engine_(engine) {
    if (initCurl()) {
        // The sink runs on the transfer thread, so it touches nothing but the locked inbox.
        worker_ = std::make_unique<CurlWorker>(def.userAgent, [this](uint64_t id, WebResult&& result) {
            std::lock_guard lock(inbox_.mutex);
            inbox_.done.emplace_back(id, std::move(result));
        });
        if (!worker_->ready()) worker_.reset(); // it logged why
    } else {
        log::error("web requests: libcurl failed to start; every request will fail");
    }
    engine_.addSystem(this);
}

WebRequests::~WebRequests() {
    worker_.reset(); // joins the transfer thread: nothing reaches the inbox after this
    engine_.removeSystem(this);
}

WebRequests* WebRequests::find(const Engine& engine) {
    return engine.findSystem<WebRequests>();
}

WebRequestId WebRequests::get(WebRequestDef def, Callback callback) {
    const uint64_t id = nextId_++;
    // The entry must exist before a result can be queued, because update() drops results whose id
    // has no entry.
    entries_[id].callback = std::move(callback);

    if (!std::isfinite(def.timeoutSeconds) || def.timeoutSeconds <= 0) {
        log::warn("web request {}: time-out {} s is not positive; using 30 s", log::urlForLog(def.url),
                  def.timeoutSeconds);
        def.timeoutSeconds = 30;
    }
    std::string error = offline_ ? "offline" : checkWebUrl(def.url);
    if (error.empty()) error = checkHeaders(def);
    if (error.empty() && !worker_) error = "web requests are unavailable";
    if (!error.empty()) {
        fail(id, std::move(error));
    } else {
        worker_->start(id, std::move(def), CurlWorker::Clock::now());
    }
    return WebRequestId{id};
}

void WebRequests::fail(uint64_t id, std::string error) {
    WebResult result;
    result.error = std::move(error);
    std::lock_guard lock(inbox_.mutex);
    inbox_.done.emplace_back(id, std::move(result));
}

// A result still in the inbox counts as waiting: with the entry gone, update() skips it. Once
// update() has stored the result, cancelling discards it and returns false.
bool WebRequests::cancel(WebRequestId id) {
    auto it = entries_.find(id.value);
    if (it == entries_.end()) return false;
    const bool waiting = !it->second.result;
    entries_.erase(it);
    if (waiting && worker_) worker_->cancel(id.value);
    return waiting;
}

bool WebRequests::isDone(WebRequestId id) const {
    auto it = entries_.find(id.value);
    return it == entries_.end() || it->second.result.has_value();
}

std::optional<WebResult> WebRequests::poll(WebRequestId id) {
    auto it = entries_.find(id.value);
    if (it == entries_.end() || !it->second.result) return std::nullopt;
    std::optional<WebResult> result = std::move(it->second.result);
    entries_.erase(it);
    return result;
}

size_t WebRequests::pendingCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e.second.result; }));
}

void WebRequests::setOffline(bool offline) {
    if (offline == offline_) return;
    offline_ = offline;
    log::info("web requests: {}", offline ? "offline" : "online");
    if (offline && worker_) worker_->failAll("offline");
}

void WebRequests::update() {
    {
        std::lock_guard lock(inbox_.mutex);
        if (inbox_.done.empty()) return;
        // Swapping keeps the lock short and the callbacks outside it; a callback may call get(),
        // whose failure path takes the same mutex. The inbox receives the vector emptied by the
        // previous update.
        delivering_.swap(inbox_.done);
    }
    // Callbacks may start or cancel requests: new results wait for the next update, and a
    // request cancelled by an earlier callback of this batch is skipped.
    for (auto& [id, result] : delivering_) {
        auto it = entries_.find(id);
        if (it == entries_.end()) continue;
        if (!it->second.callback) {
            it->second.result = std::move(result);
            continue;
        }
        // Moved out and erased before the call, so the callback sees its own request as gone and
        // may change entries_ without invalidating anything still in use.
        Callback callback = std::move(it->second.callback);
        entries_.erase(it);
        try {
            callback(result);
        } catch (const std::exception& e) {
            log::error("web request callback failed: {}", e.what());
        } catch (...) {
            log::error("web request callback failed");
        }
    }
    delivering_.clear();
}

} // namespace eng
