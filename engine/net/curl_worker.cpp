/*
 * Runs web requests on one background thread that drives a curl multi handle. Callers push
 * commands onto a queue and wake the thread, which takes the queue, applies the commands, lets
 * curl move data and hands each finished transfer's result to the sink. The mutex covers only the
 * queue and the stop flag; transfers are touched by the worker thread alone and need no lock. The
 * sink is called on that thread, outside the lock, so it must cope with that. A cancelled
 * transfer, or one still running at shutdown, ends without a result.
 */
#include "engine/net/curl_worker.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include <curl/curl.h>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/net/net_text.h"

namespace eng {

namespace {

CURLM* multiOf(void* m) {
    return static_cast<CURLM*>(m);
}

} // namespace

// All state of one request. curl holds raw pointers to it for the callbacks, the error buffer and
// the way back from a finished handle, so it must keep its address while the handle lives; hence
// the list holds it by unique_ptr.
struct CurlWorker::Transfer {
    uint64_t id = 0;
    WebRequestDef def;
    Clock::time_point queuedAt;
    CURL* easy = nullptr;
    curl_slist* requestHeaders = nullptr;
    std::string body;
    std::FILE* file = nullptr;
    std::string tempPath;
    size_t received = 0;
    bool tooLarge = false;
    // The errno of a failed file write; 0 means none, so resultOf can tell a disk error from other
    // failures.
    int writeErrno = 0;
    std::map<std::string, std::string> headers;
    char errorText[CURL_ERROR_SIZE] = {};

    // Closes everything and removes a partial download; the target is renamed before this.
    ~Transfer() {
        // The handle goes before the header list, because it still points at that list.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(requestHeaders);
        if (file) std::fclose(file);
        if (!tempPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(tempPath, ec);
        }
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        // Compares with the room left, as received + n could overflow. With maxBytes 1000 and 900
        // received, 100 more bytes pass and 101 stop the transfer.
        if (n > t->def.maxBytes - t->received) { // received never exceeds maxBytes
            t->tooLarge = true;
            return 0; // stops the transfer
        }
        t->received += n;
        if (t->file) {
            if (std::fwrite(data, 1, n, t->file) != n) {
                // A short write may leave errno at 0; EIO keeps the value non-zero so it still
                // counts as a write failure.
                t->writeErrno = errno ? errno : EIO;
                return 0;
            }
        } else {
            t->body.append(data, n);
        }
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        std::string_view line(data, n);
        // Each response of a redirect chain starts with its status line: keep the last one's.
        if (line.starts_with("HTTP/")) {
            t->headers.clear();
            return n;
        }
        const size_t colon = line.find(':');
        // The blank line that ends the headers has no colon and is passed over. It still returns
        // n, since any other count makes curl abort.
        if (colon == std::string_view::npos || colon == 0) return n;
        std::string name = net_text::lowerCase(net_text::trim(line.substr(0, colon)));
        std::string_view value = net_text::trim(line.substr(colon + 1));
        // Repeated headers share one entry: "Vary: a" followed by "vary: b" is kept as vary with
        // "a, b".
        auto [it, added] = t->headers.try_emplace(std::move(name), value);
        if (!added) it->second.append(", ").append(value);
        return n;
    }
};

CurlWorker::CurlWorker(std::string userAgent, Sink sink)
    : userAgent_(std::move(userAgent)), sink_(std::move(sink)), multi_(curl_multi_init()) {
    // No thread is started in this case; push and the destructor test the same pointer and do
    // nothing.
    if (!multi_) {
        log::error("web requests: cannot create the transfer handle; every request will fail");
        return;
    }
    thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
    if (!multi_) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    curl_multi_wakeup(multiOf(multi_));
    // The worker takes its transfers out of the multi handle before it ends, so the handle is
    // unused when it is freed below.
    thread_.join();
    curl_multi_cleanup(multiOf(multi_));
}

void CurlWorker::start(uint64_t id, WebRequestDef def, Clock::time_point queuedAt) {
    push({.kind = Command::Kind::Start, .id = id, .def = std::move(def), .queuedAt = queuedAt});
}

void CurlWorker::cancel(uint64_t id) {
    push({.kind = Command::Kind::Cancel, .id = id});
}

void CurlWorker::failAll(std::string error) {
    push({.kind = Command::Kind::FailAll, .error = std::move(error)});
}

void CurlWorker::push(Command command) {
    if (!multi_) return;
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
    }
    // This call may be made from another thread while the worker uses the handle. A wakeup sent
    // before the worker reaches its poll is not lost: that poll returns at once.
    curl_multi_wakeup(multiOf(multi_));
}

void CurlWorker::run() {
    std::vector<Command> batch;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            // Tested before the queue is taken, so commands still waiting at shutdown are not
            // applied.
            if (stop_) break;
            // The batch is empty at this point, so the swap takes all commands and leaves an empty
            // queue after a short lock. They are applied in the order they were pushed.
            batch.swap(commands_);
        }
        for (Command& c : batch)
            apply(c);
        batch.clear();

        int running = 0;
        curl_multi_perform(multiOf(multi_), &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            // begin stored the Transfer's address in the handle; this gets it back.
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            const CURLcode code = msg->data.result; // msg dies with the handle's removal
            // Must come before end, which destroys the Transfer.
            WebResult result = resultOf(*t, code);
            end(t, &result);
        }
        // Sleeps until a socket is ready, a curl timer runs out, or a command wakes us.
        curl_multi_poll(multiOf(multi_), nullptr, 0, 1000, nullptr);
    }
    // Handles have to leave the multi handle before the Transfer destructors clean them up.
    for (auto& t : transfers_)
        curl_multi_remove_handle(multiOf(multi_), t->easy);
    transfers_.clear();
}

void CurlWorker::apply(Command& command) {
    switch (command.kind) {
    case Command::Kind::Start:
        begin(command);
        break;
    case Command::Kind::Cancel: {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const auto& t) { return t->id == command.id; });
        // An id that has already finished is not in the list, and the cancel has no effect. The
        // null result keeps the sink from being called.
        if (it != transfers_.end()) end(it->get(), nullptr);
        break;
    }
    case Command::Kind::FailAll:
        // end erases the front entry, so the list shrinks on each pass. Requests started by later
        // commands are not affected.
        while (!transfers_.empty()) {
            Transfer* t = transfers_.front().get();
            WebResult result;
            result.error = command.error;
            result.elapsed = std::chrono::duration<double>(Clock::now() - t->queuedAt).count();
            end(t, &result);
        }
        break;
    }
}

void CurlWorker::begin(Command& command) {
    auto t = std::make_unique<Transfer>();
    t->id = command.id;
    t->def = std::move(command.def);
    t->queuedAt = command.queuedAt;
    const WebRequestDef& def = t->def;

    // Reports a request that never got into transfers_. The return that follows destroys t, which
    // frees its handle and removes its temporary file.
    auto failNow = [&](std::string error) {
        WebResult result;
        result.error = std::move(error);
        result.elapsed = std::chrono::duration<double>(Clock::now() - t->queuedAt).count();
        sink_(t->id, std::move(result));
    };
    if (!def.downloadPath.empty()) {
        // The id keeps two downloads to one path apart: request 7 for a.zip writes a.zip.part7.
        t->tempPath = fmt::format("{}.part{}", def.downloadPath, t->id);
        t->file = std::fopen(t->tempPath.c_str(), "wb");
        if (!t->file) {
            // Saved at once, because later calls may change errno.
            const int err = errno;
            t->tempPath.clear(); // nothing of ours to remove
            return failNow(fmt::format("cannot write {}: {}", def.downloadPath, std::strerror(err)));
        }
    }
    t->easy = curl_easy_init();
    if (!t->easy) return failNow("out of memory");
    CURL* e = t->easy;
    const long timeoutMs = std::lround(def.timeoutSeconds * 1000.0f);
    curl_easy_setopt(e, CURLOPT_URL, def.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L); // signals belong to the game, not to a resolver
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server never sends us to a local file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, def.maxRedirects > 0 ? 1L : 0L);
    // The clamp matters for negative values: curl reads -1 as no limit on redirects.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(def.maxRedirects, 0)));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!userAgent_.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent_.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""); // what this libcurl decodes
    // curl checks this against the size a server announces. onBody counts the bytes that arrive
    // after decoding, which also covers responses that announce no size or grow when unpacked.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    for (const auto& [name, value] : def.headers) {
        const std::string line = name + ": " + value;
        curl_slist* grown = curl_slist_append(t->requestHeaders, line.c_str());
        // A failed append leaves the old list as it was, still owned by t.
        if (!grown) return failNow("out of memory");
        t->requestHeaders = grown;
    }
    if (t->requestHeaders) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->requestHeaders);

    if (curl_multi_add_handle(multiOf(multi_), e) != CURLM_OK) return failNow("cannot start the transfer");
    // Listed only once curl has accepted the handle. Moving the unique_ptr leaves the Transfer in
    // place, so the pointers given to curl stay valid.
    transfers_.push_back(std::move(t));
}

// Moves the headers and body out of the transfer and settles its file, so it is meant to run once
// for each transfer, just before end.
WebResult CurlWorker::resultOf(Transfer& t, int curlCode) {
    WebResult r;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.httpStatus = static_cast<int>(status);
    r.headers = std::move(t.headers);
    r.body = std::move(t.body);
    const auto code = static_cast<CURLcode>(curlCode);
    // Causes noted by our own callbacks are tested first, because curl reports an aborted callback
    // only as a general write error.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = fmt::format("response larger than {} bytes", t.def.maxBytes);
        r.body.clear();
    } else if (t.writeErrno != 0) {
        r.error = fmt::format("cannot write {}: {}", t.def.downloadPath, std::strerror(t.writeErrno));
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.error = fmt::format("timed out after {} s", t.def.timeoutSeconds);
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
        // Only the scheme: the address itself may carry keys.
        const auto location = r.headers.find("location");
        const std::string_view to = location == r.headers.end() ? "" : std::string_view(location->second);
        // Without a colon the scheme becomes the whole text, which the size comparison below
        // rejects. A location that begins with "ftp:" gives "ftp".
        const std::string_view scheme = to.substr(0, std::min(to.find(':'), to.size()));
        const bool named =
            !scheme.empty() && scheme.size() < to.size() && scheme.size() <= 16 &&
            std::all_of(scheme.begin(), scheme.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
            });
        r.error = fmt::format("redirected (HTTP {}) to {} address, which is never followed", status,
                              named ? fmt::format("a {}:", scheme) : std::string("another kind of"));
    } else if (code != CURLE_OK) {
        // curl does not fill the buffer for every error; an empty one falls back to the general
        // text for the code.
        r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    } else if (status != 0 && (status < 200 || status > 299)) {
        // Status 0 means there was no HTTP response, as with a file: address, and counts as
        // success.
        r.error = fmt::format("HTTP status {}", status);
    } else {
        r.ok = true;
    }
    if (t.file) {
        // Closing writes out buffered data, so a full disk may show up only now. The pointer is
        // cleared next so the destructor does not close it again.
        const bool closed = std::fclose(t.file) == 0;
        t.file = nullptr;
        if (r.ok && !closed) {
            r.ok = false;
            r.error = fmt::format("cannot write {}", t.def.downloadPath);
        }
        if (r.ok) {
            std::error_code ec;
            // The target name appears only after a complete, closed download; a failed one leaves
            // an existing target as it was.
            std::filesystem::rename(t.tempPath, t.def.downloadPath, ec);
            if (ec) {
                r.ok = false;
                r.error =
                    fmt::format("cannot move the download into {}: {}", t.def.downloadPath, ec.message());
            } else {
                t.tempPath.clear(); // now the target: keep it
            }
        }
        // Gone before the result is delivered, so whoever reads it finds no partial file.
        if (!r.ok && !t.tempPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(t.tempPath, ec);
            t.tempPath.clear();
        }
    }
    // Measured from queueing, so time spent waiting for the worker is included.
    r.elapsed = std::chrono::duration<double>(Clock::now() - t.queuedAt).count();
    return r;
}

void CurlWorker::end(Transfer* t, WebResult* result) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& p) { return p.get() == t; });
    if (it == transfers_.end()) return;
    // Keeps the transfer alive after it leaves the list, so the handle can be removed from curl
    // and the id read for the sink. The destructor frees the rest on return.
    std::unique_ptr<Transfer> owned = std::move(*it);
    transfers_.erase(it);
    curl_multi_remove_handle(multiOf(multi_), owned->easy);
    if (result) sink_(owned->id, std::move(*result));
}

} // namespace eng
