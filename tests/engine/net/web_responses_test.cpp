// Answers of a real local server reach the main thread with the right status, body,
// headers and error, through callbacks and through polling.
#include "web_fixture.h"

namespace eng::test {
namespace {

// Status and body are compared exactly, while errorPart only has to occur somewhere in the
// message.
struct ResponseCase {
    const char* path;
    bool ok;
    int status;
    const char* body;
    const char* errorPart; // "" when ok
};

class WebResponses : public WebFixture, public ::testing::WithParamInterface<ResponseCase> {};

// An error status makes the request fail, but its status and body are still handed over, so a
// caller can read the server's explanation.
TEST_P(WebResponses, DeliverStatusBodyAndError) {
    const ResponseCase& c = GetParam();
    const WebResult r = fetch(def(c.path));
    EXPECT_EQ(r.ok, c.ok) << r.error;
    EXPECT_EQ(r.httpStatus, c.status);
    EXPECT_EQ(r.body, c.body);
    if (c.ok)
        EXPECT_EQ(r.error, "");
    else
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    EXPECT_GT(r.elapsed, 0.0);
    EXPECT_LT(longestTick, kQuickTick);
}

// /redirect yields the status and body of /hello because the redirect is followed. /redirect-loop
// ends with the last 302 it got. "edirect" matches the message with either a capital or a small r.
INSTANTIATE_TEST_SUITE_P(Cases, WebResponses,
                         ::testing::Values(ResponseCase{"/hello", true, 200, "hello world", ""},
                                           ResponseCase{"/missing", false, 404, "not found", "404"},
                                           ResponseCase{"/broken", false, 500, "oops", "500"},
                                           ResponseCase{"/throttled", false, 429, "slow down", "429"},
                                           ResponseCase{"/redirect", true, 200, "hello world", ""},
                                           ResponseCase{"/redirect-loop", false, 302, "", "edirect"}),
                         [](const auto& p) {
                             // Test names may hold neither slashes nor hyphens: "/redirect-loop"
                             // becomes "redirectloop".
                             std::string name = p.param.path + 1;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(WebFixture, HeadersHaveLowerCaseNamesAndComeFromTheFinalResponse) {
    const WebResult throttled = fetch(def("/throttled"));
    // The map itself has lower-case keys, so a direct lookup must use them; header() also finds a
    // name written in another case.
    EXPECT_EQ(throttled.headers.at("retry-after"), "120");
    EXPECT_EQ(throttled.header("Retry-After"), "120");
    // A value in seconds does not depend on the current time, so 0 will do for it.
    EXPECT_EQ(parseRetryAfter(throttled.header("retry-after"), 0), 120.0);

    const WebResult redirected = fetch(def("/redirect"));
    EXPECT_EQ(redirected.header("content-type"), "text/plain");
    // X-Hop and Location were sent with the 302 only, so finding either here would mean that
    // headers of both responses were merged.
    EXPECT_EQ(redirected.headers.count("x-hop"), 0u) << "a header of the redirect leaked into the result";
    EXPECT_EQ(redirected.headers.count("location"), 0u);
}

TEST_F(WebFixture, RedirectToALocalFileIsRefused) {
    const WebResult r = fetch(def("/redirect-file"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("redirected"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("file:"), std::string::npos) << r.error;
    // Besides the refusal, the file's text must not reach the caller through the body.
    EXPECT_EQ(r.body.find("local secret"), std::string::npos);
}

TEST_F(WebFixture, SendsUserAgentAndCallerHeaders) {
    WebRequestDef d = def("/echo");
    d.headers = {{"X-Game-Test", "abc 123"}, {"Accept", "application/json"}};
    const WebResult r = fetch(d);
    ASSERT_TRUE(r.ok) << r.error;
    // The line break is part of the search text, so the value has to end there with nothing added
    // to it.
    EXPECT_NE(r.body.find("User-Agent: NetTest/1.0\r\n"), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("X-Game-Test: abc 123\r\n"), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("Accept: application/json\r\n"), std::string::npos) << r.body;
}

TEST_F(WebFixture, HeaderWithALineBreakFailsWithoutSendingAnything) {
    WebRequestDef d = def("/echo");
    // Sent as it is, this value would end the X-A line and start a second header of its own.
    d.headers = {{"X-A", "v\r\nX-Injected: 1"}};
    const WebResult r = fetch(d);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("X-A"), std::string::npos) << r.error;
    // A space is not allowed in a header name, so the name is checked as well as the value.
    d.headers = {{"Bad Name", "v"}};
    EXPECT_FALSE(fetch(d).ok);
    // Covers both attempts: neither got as far as the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebFixture, PolledRequestIsDoneOnlyAfterAnUpdateAndHandsItsResultOverOnce) {
    // Without a callback the result is kept until poll() fetches it.
    const WebRequestId id = web->get(def("/hello"));
    ASSERT_TRUE(id);
    EXPECT_FALSE(web->isDone(id));
    EXPECT_EQ(web->pendingCount(), 1u);
    // The transfer ends on its own thread; without a frame nothing is delivered.
    ASSERT_TRUE(waitForServer(1));
    // The server may finish a moment before the client has dealt with the answer; the pause lets
    // the transfer end as well, so the next check is about the missing frame alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(web->isDone(id));

    runUntil([&] { return web->isDone(id); });
    ASSERT_TRUE(web->isDone(id));
    EXPECT_EQ(web->pendingCount(), 0u);
    std::optional<WebResult> r = web->poll(id);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(r->body, "hello world");
    // The first poll() moved the result out, so the second gets nothing, though the id still
    // counts as done.
    EXPECT_FALSE(web->poll(id).has_value());
    EXPECT_TRUE(web->isDone(id));
}

TEST_F(WebFixture, ResultsArriveInOrderOfCompletion) {
    std::vector<std::string> order;
    // The slowest request is started first, so delivery in order of starting would give the
    // reverse of what is expected. The bad URL needs no network and comes first.
    web->get(def("/slow"), [&](const WebResult& r) { order.push_back(r.body); });
    web->get(def("/hello"), [&](const WebResult& r) { order.push_back(r.body); });
    web->get({.url = "bad"}, [&](const WebResult&) { order.push_back("bad"); });
    const int frames = runUntil([&] { return order.size() == 3; });
    EXPECT_EQ(order, (std::vector<std::string>{"bad", "hello world", "slow"}));
    EXPECT_GT(frames, 10) << "frames went on while the slow answer was on its way";
    EXPECT_LT(longestTick, kQuickTick);
}

TEST_F(WebFixture, CallbackMayStartAndCancelRequests) {
    std::string chained;
    WebRequestId doomed;
    bool doomedCalled = false;
    // doomed is captured by reference and gets its id only below. That works because callbacks
    // wait for a frame, and none is ticked in between.
    web->get(def("/hello"), [&](const WebResult&) {
        web->cancel(doomed);
        // This request starts while results are being delivered, so the delivery has to cope with
        // the set of requests changing under it.
        web->get(def("/missing"), [&](const WebResult& r) { chained = r.body; });
    });
    doomed = web->get(def("/slow"), [&](const WebResult&) { doomedCalled = true; });
    runUntil([&] { return !chained.empty(); });
    EXPECT_EQ(chained, "not found");
    // 200 frames sleep for at least 400 ms in all.
    runFrames(200); // well past /slow's answer
    EXPECT_FALSE(doomedCalled);
    EXPECT_EQ(web->pendingCount(), 0u);
}

} // namespace
} // namespace eng::test
