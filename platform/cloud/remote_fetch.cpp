/*
 * Sorts a web answer into success, throttled, invalid or error, and turns the members of a JSON
 * object into text values. The checks in readFetchAnswer() run from the most specific to the most
 * general, so their order decides the reason: throttling is tested before other refusals, and the
 * body is parsed only once the request is known to be good.
 */
#include "platform/cloud/remote_fetch.h"

#include <fmt/format.h>

namespace platform {
namespace {

FetchOutcome failure(FetchFailureReason reason, std::string problem, double throttleEnd = 0) {
    FetchOutcome out;
    out.info = {LastFetchStatus::Failure, reason, throttleEnd};
    out.problem = std::move(problem);
    return out;
}

bool success2xx(int status) {
    return status >= 200 && status < 300;
}

} // namespace

std::string remoteValueText(const eng::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Invalid UTF-8 is replaced because dump() would otherwise throw on it. The number 3 becomes
    // "3" and true becomes "true", which the ConfigValue readers understand.
    return value.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
}

FetchOutcome invalidAddress(std::string_view why) {
    return failure(FetchFailureReason::Invalid, std::string(why));
}

FetchOutcome readFetchAnswer(const eng::WebResult& r, int64_t nowUnixSeconds) {
    const std::string retryAfter = r.header("retry-after");
    const std::optional<double> wait =
        retryAfter.empty() ? std::nullopt : eng::parseRetryAfter(retryAfter, nowUnixSeconds);
    // A 429 is throttled with or without a wait; other statuses need a readable Retry-After and
    // must be neither 2xx nor 0. A 503 asking for 120 seconds at time 1000 gives an end time of
    // 1120.
    if (r.httpStatus == 429 || (wait && !success2xx(r.httpStatus) && r.httpStatus != 0)) {
        const double seconds = wait.value_or(kDefaultThrottleSeconds);
        return failure(FetchFailureReason::Throttled,
                       fmt::format("the server asks to wait {} s (HTTP {})", seconds, r.httpStatus),
                       static_cast<double>(nowUnixSeconds) + seconds);
    }
    // 408 is a timeout, not a refusal of the request itself, so it is kept out of Invalid; a 404
    // is Invalid.
    if (r.httpStatus >= 400 && r.httpStatus < 500 && r.httpStatus != 408)
        return failure(FetchFailureReason::Invalid,
                       fmt::format("the server refused the request (HTTP {})", r.httpStatus));
    if (!r.ok) {
        if (r.httpStatus >= 300 && r.httpStatus < 400)
            return failure(FetchFailureReason::Error, "the server's redirect was not followed: " + r.error);
        if (r.httpStatus != 0 && !success2xx(r.httpStatus))
            return failure(FetchFailureReason::Error,
                           fmt::format("the server failed (HTTP {})", r.httpStatus));
        return failure(FetchFailureReason::Error,
                       r.error.empty() ? std::string("the request failed") : r.error);
    }
    std::string parseError;
    const std::optional<eng::Json> body = eng::parseJson(r.body, &parseError);
    if (!body) return failure(FetchFailureReason::Error, "the answer is not JSON: " + parseError);
    if (!body->is_object())
        return failure(FetchFailureReason::Error, "the answer is not a JSON object of values");
    FetchOutcome out;
    out.info = {LastFetchStatus::Success, FetchFailureReason::Error, 0};
    // Null members are left out, so once activated such a key falls back to its default.
    for (auto it = body->begin(); it != body->end(); ++it)
        if (!it.value().is_null()) out.values[it.key()] = remoteValueText(it.value());
    return out;
}

} // namespace platform
