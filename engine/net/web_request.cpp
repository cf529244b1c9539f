/*
 * Checks what goes into a request and reads what comes back. URLs are parsed by libcurl and held
 * to three schemes, Retry-After text becomes a wait in seconds, and result headers are found by
 * lower-cased name. The functions share no state, and the two deleters return libcurl's
 * allocations through its own release calls.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include <curl/curl.h>

#include "engine/net/net_text.h"

namespace eng {

using net_text::lowerCase;
using net_text::trim;

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlTextDeleter {
    void operator()(char* s) const { curl_free(s); }
};

} // namespace

std::string WebResult::header(std::string_view name) const {
    auto it = headers.find(lowerCase(name));
    return it == headers.end() ? std::string() : it->second;
}

std::optional<double> parseRetryAfter(std::string_view value, int64_t nowUnixSeconds) {
    value = trim(value);
    if (value.empty()) return std::nullopt;
    if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int64_t seconds = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // Digits too large for int64_t end here with no value instead of being tried as a date.
        if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
        return static_cast<double>(seconds);
    }
    const std::string text(value);
    const time_t when = curl_getdate(text.c_str(), nullptr);
    if (when == -1) return std::nullopt;
    // A date already past means no wait: 1000 against a now of 1060 gives -60, raised to 0.
    return static_cast<double>(std::max<int64_t>(0, static_cast<int64_t>(when) - nowUnixSeconds));
}

std::string checkWebUrl(std::string_view url) {
    if (url.empty()) return "empty URL";
    if (url.size() > 8192) return "URL too long";
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return "out of memory";
    const std::string text(url);
    // No default scheme and no guessing: the URL must say what it is.
    if (CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
        rc != CURLUE_OK)
        return std::string("malformed URL: ") + curl_url_strerror(rc);
    char* rawScheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &rawScheme, 0) != CURLUE_OK || !rawScheme)
        return "malformed URL: no scheme";
    std::unique_ptr<char, CurlTextDeleter> scheme(rawScheme);
    const std::string s = lowerCase(scheme.get());
    if (s != "http" && s != "https" && s != "file") return "unsupported URL scheme \"" + s + "\"";
    return {};
}

} // namespace eng
