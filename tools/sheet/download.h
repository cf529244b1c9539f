#pragma once
// A blocking download for the command-line tools: http and https only (redirects too),
// certificates checked, a time limit and a size limit. The game itself never blocks on
// the network; this is for tools only.
#include <cstddef>
#include <string>

struct DownloadDef {
    long timeoutSeconds = 60; // connecting and, separately, the whole transfer
    size_t maxBytes = 8u << 20;
    long maxRedirects = 5;
};

struct DownloadResult {
    std::string body;
    long status = 0;   // HTTP status of the last response; 0 when none arrived
    std::string error; // empty on success (status 200, within the limits)
    bool ok() const { return error.empty(); }
};

DownloadResult DownloadText(const std::string& url, const DownloadDef& def = {});
