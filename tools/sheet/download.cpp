#include "tools/sheet/download.h"

#include <curl/curl.h>
#include <fmt/format.h>

namespace {

struct Sink {
    std::string* body;
    size_t maxBytes;
    bool tooLarge = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body->size() + n > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // stops the transfer
    }
    sink->body->append(data, n);
    return n;
}

} // namespace

DownloadResult DownloadText(const std::string& url, const DownloadDef& def) {
    DownloadResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the download could not start";
        return result;
    }
    Sink sink{&result.body, def.maxBytes};
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, def.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, def.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, def.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        result.error = fmt::format("the download is larger than {} bytes", def.maxBytes);
    else if (code != CURLE_OK)
        result.error =
            fmt::format("the download failed: {}", curlError[0] ? curlError : curl_easy_strerror(code));
    else if (result.status != 200)
        result.error = fmt::format("the server answered with status {}", result.status);
    if (!result.ok()) result.body.clear();
    return result;
}
