/*
 * Checks how a finished web answer is turned into a fetch outcome: a status, a reason for a
 * failure, the end of a throttle and the values as text. The answers are built by hand and passed
 * straight to readFetchAnswer together with the current time, so neither a server nor a clock
 * takes part. The last test covers how an address is shortened before it is logged.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "platform/cloud/remote_fetch.h"

using platform::FetchFailureReason;
using platform::LastFetchStatus;

namespace {

// The ok argument can only lower the result: r.ok is true just for a 2xx status with ok left at
// true. So answer(500, "oops") fails by itself, while a 200 with ok set to false plays a transfer
// that broke although a good status came in.
eng::WebResult answer(int status, std::string body, std::map<std::string, std::string> headers = {},
                      bool ok = true, std::string error = "") {
    eng::WebResult r;
    r.httpStatus = status;
    r.ok = ok && status >= 200 && status < 300;
    r.body = std::move(body);
    r.headers = std::move(headers);
    r.error = std::move(error);
    return r;
}

} // namespace

TEST(RemoteFetch, TheAnswerDecidesTheStatusReasonAndThrottleEnd) {
    // A fixed time makes the throttle ends exact: a retry-after of 120 has to give 1'700'000'120.
    constexpr int64_t now = 1'700'000'000;
    struct Case {
        const char* name;
        eng::WebResult result;
        LastFetchStatus status;
        // Compared for failures only; the success row has to hold something here, and its Error is
        // never looked at.
        FetchFailureReason reason;
        // An absolute time in Unix seconds, where 0 means no throttle. It is compared in every
        // row, the success included.
        double throttleEnd;
    } cases[] = {
        {"values", answer(200, R"({"a":"x"})"), LastFetchStatus::Success, FetchFailureReason::Error, 0},
        {"429 with seconds", answer(429, "", {{"retry-after", "120"}}), LastFetchStatus::Failure,
         FetchFailureReason::Throttled, now + 120.0},
        {"429 without a time", answer(429, ""), LastFetchStatus::Failure, FetchFailureReason::Throttled,
         now + platform::kDefaultThrottleSeconds},
        {"503 with a time", answer(503, "", {{"retry-after", "30"}}), LastFetchStatus::Failure,
         FetchFailureReason::Throttled, now + 30.0},
        {"500", answer(500, "oops"), LastFetchStatus::Failure, FetchFailureReason::Error, 0},
        {"404", answer(404, ""), LastFetchStatus::Failure, FetchFailureReason::Invalid, 0},
        {"408", answer(408, ""), LastFetchStatus::Failure, FetchFailureReason::Error, 0},
        {"no connection", answer(0, "", {}, false, "connection refused"), LastFetchStatus::Failure,
         FetchFailureReason::Error, 0},
        {"too large", answer(200, "", {}, false, "body larger than 1048576 bytes"), LastFetchStatus::Failure,
         FetchFailureReason::Error, 0},
        {"garbage", answer(200, "{oops"), LastFetchStatus::Failure, FetchFailureReason::Error, 0},
        {"not an object", answer(200, "[1,2]"), LastFetchStatus::Failure, FetchFailureReason::Error, 0},
        // About 120 KB, under the size cap: writing its value out would overflow the stack.
        {"nested 60,000 deep",
         answer(200, R"({"v": )" + std::string(60000, '[') + std::string(60000, ']') + "}"),
         LastFetchStatus::Failure, FetchFailureReason::Error, 0},
    };
    for (const Case& c : cases) {
        const platform::FetchOutcome o = platform::readFetchAnswer(c.result, now);
        EXPECT_EQ(o.info.status, c.status) << c.name;
        if (c.status == LastFetchStatus::Failure) {
            EXPECT_EQ(o.info.reason, c.reason) << c.name;
            EXPECT_FALSE(o.problem.empty()) << c.name;
        }
        EXPECT_EQ(o.info.throttleEndUnixSeconds, c.throttleEnd) << c.name;
    }
}

TEST(RemoteFetch, ValuesOfEveryKindBecomeTextAndNullsAreNotValues) {
    const platform::FetchOutcome o = platform::readFetchAnswer(
        answer(200, R"({"s":"glass;3","b":false,"n":2.7,"i":45,"rules":[{"eventName":"END"}],"gone":null})"),
        0);
    ASSERT_EQ(o.info.status, LastFetchStatus::Success);
    // The whole map is compared: 45 stays "45", the array becomes compact JSON text, and the null
    // entry is absent rather than present with an empty text.
    const std::map<std::string, std::string> want = {
        {"s", "glass;3"}, {"b", "false"}, {"n", "2.7"}, {"i", "45"}, {"rules", R"([{"eventName":"END"}])"}};
    EXPECT_EQ(o.values, want);
}

TEST(RemoteFetch, ARedirectThatIsNotFollowedIsReportedAsOne) {
    const platform::FetchOutcome o = platform::readFetchAnswer(
        answer(302, "", {}, false, "redirected (HTTP 302) to a file: address, which is never followed"), 0);
    EXPECT_EQ(o.info.status, LastFetchStatus::Failure);
    // The transfer's own error text has to come through, and a general message about the server
    // must not take its place.
    EXPECT_NE(o.problem.find("file:"), std::string::npos) << o.problem;
    EXPECT_EQ(o.problem.find("server failed"), std::string::npos) << o.problem;
}

TEST(RemoteFetch, AddressesAreLoggedWithoutTheirQuery) {
    // The query, which holds the key, and the fragment are both cut; host and path stay to tell
    // which address was used.
    EXPECT_EQ(eng::log::urlForLog("https://cfg.example/v1?key=secret#x"), "https://cfg.example/v1");
}
