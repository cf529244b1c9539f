#pragma once
// How the local cloud stand-in reads the remote-configuration server's answer: a JSON
// object of key -> value. Success carries the values as text; a failure carries its reason
// (throttled, with the end time, from 429 or any Retry-After; invalid for a bad address or
// a refused request; error otherwise) and a line for the log.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/net/web_request.h"
#include "platform/cloud/cloud_sdk.h"

namespace platform {

struct FetchOutcome {
    FetchInfo info;
    std::map<std::string, std::string> values; // Success only
    std::string problem;                       // why it failed, for the log (no secrets: no query)
};

// A 429 without a readable Retry-After waits this long (seconds).
constexpr double kDefaultThrottleSeconds = 3600;

FetchOutcome readFetchAnswer(const eng::WebResult& result, int64_t nowUnixSeconds);
// The outcome of a fetch that could not be sent: the address is unusable.
FetchOutcome invalidAddress(std::string_view why);
// The text a remote value is read as: strings as they are, other JSON as its text.
std::string remoteValueText(const eng::Json& value);

} // namespace platform
