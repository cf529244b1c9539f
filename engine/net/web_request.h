#pragma once
// What a web request asks for and what comes back. Plain values, copied between the
// main thread and the transfer thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct WebRequestDef {
    std::string url;            // http:, https: or file:
    float timeoutSeconds = 30;  // limit for connecting and, separately, for the whole transfer
    size_t maxBytes = 2u << 20; // larger bodies fail and the transfer stops (bytes, after decoding)
    int maxRedirects = 5;       // http(s) redirects followed; never to another scheme
    std::vector<std::pair<std::string, std::string>> headers; // extra request headers
    // Non-empty: the body goes to this file instead of WebResult::body. It is written to a
    // temporary file beside it and renamed into place only on success, so a failed or
    // cancelled download never leaves a partial file under this name.
    std::string downloadPath;
};

struct WebResult {
    bool ok = false;                            // transfer finished and (for http) the status was 2xx
    int httpStatus = 0;                         // 0 when no http answer came (network error, file: URL)
    std::string body;                           // the body (also for error statuses); empty for downloads
    std::string error;                          // why ok is false; empty when ok
    std::map<std::string, std::string> headers; // final response's headers, names in lower case
    double elapsed = 0;                         // seconds from get() to completion

    // A header's value by name in any case; empty when absent.
    std::string header(std::string_view name) const;
};

// A request's handle: never reused within one WebRequests, zero is null.
struct WebRequestId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const WebRequestId&) const = default;
};

// Seconds to wait from a Retry-After value: delay seconds ("120") or an HTTP date, taken
// relative to nowUnixSeconds. Empty for a missing or unreadable value; never negative.
std::optional<double> parseRetryAfter(std::string_view value, int64_t nowUnixSeconds);

// Empty when the URL may be requested (well formed, scheme http, https or file);
// otherwise the reason.
std::string checkWebUrl(std::string_view url);

} // namespace eng
