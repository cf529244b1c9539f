/*
 * Runs one web request to its end on the calling thread and reduces the outcome to a body or one
 * error text. A local engine is ticked until the callback stores the result, which is then sorted
 * into the error cases.
 */
#include "tools/sheet/download.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/net/web_requests.h"

DownloadResult DownloadText(const std::string& url, const DownloadDef& def) {
    // The game's web requests, waited on: a tool may block where the game never does.
    eng::Engine engine;
    eng::WebRequests web(engine, {.userAgent = "quorrel-sheet-import"});
    std::optional<eng::WebResult> got;
    web.get({.url = url,
             .timeoutSeconds = static_cast<float>(def.timeoutSeconds),
             .maxBytes = def.maxBytes,
             .maxRedirects = static_cast<int>(def.maxRedirects)},
            [&got](const eng::WebResult& r) { got = r; });
    // The wait has no limit of its own: it ends once the callback has filled got, so the request
    // must always report back, failures included.
    while (!got) {
        engine.tick(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DownloadResult result;
    result.status = got->httpStatus;
    // The first matching case wins. A wrong scheme hides what the request reported, status 0 means
    // no answer arrived, and a 404 is reported by its status. The last case is a 200 that still
    // failed.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        result.error = "the download failed: only http and https addresses are read";
    else if (!got->ok && got->httpStatus == 0)
        result.error = "the download failed: " + got->error;
    else if (got->httpStatus != 200)
        result.error = fmt::format("the server answered with status {}", got->httpStatus);
    else if (!got->ok)
        result.error = "the download failed: " + got->error;
    if (result.ok()) result.body = std::move(got->body);
    return result;
}
