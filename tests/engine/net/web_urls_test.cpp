// URLs: what may be requested, local files, and values of Retry-After.
#include "web_fixture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// checkWebUrl() returns an empty string for a URL that may be requested and a reason for one that
// may not. The scheme is matched without regard to case.
TEST(WebUrl, AcceptsHttpHttpsAndFileOnly) {
    for (const char* url : {"http://example.com/", "https://example.com/a?b=c", "HTTPS://EXAMPLE.COM",
                            "file:///tmp/x.json", "http://127.0.0.1:8080/config"})
        EXPECT_EQ(checkWebUrl(url), "") << url;
    for (const char* url :
         {"", "not a url", "example.com/config", "ftp://example.com/x", "javascript:alert(1)", "gopher://x/",
          "http://", "http://exa mple.com/", "http://a\r\nHost: b/", "data:text/plain,hi", "ldap://x"})
        EXPECT_NE(checkWebUrl(url), "") << url;
}

TEST_F(WebFixture, BadUrlsFailOnTheNextUpdateNotInsideGet) {
    for (const char* url : {"", "not a url", "ftp://example.com/x", "javascript:alert(1)", "http://"}) {
        bool called = false;
        std::string error;
        web->get({.url = url}, [&](const WebResult& r) {
            called = true;
            error = r.error;
            EXPECT_FALSE(r.ok);
        });
        EXPECT_FALSE(called) << url;
        // A single tick must be enough, since no transfer has to be waited for.
        tick();
        EXPECT_TRUE(called) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebFixture, FileUrlsReadLocalFiles) {
    const fs::path config = dir / "remote.json";
    writeFile(config, R"({"no_menu": 1})");
    const WebResult r = fetch({.url = fileUrl(config), .timeoutSeconds = 1});
    EXPECT_TRUE(r.ok) << r.error;
    // No HTTP exchange takes place for a file, so the status stays 0 even on success; callers have
    // to go by ok.
    EXPECT_EQ(r.httpStatus, 0);
    EXPECT_EQ(r.body, R"({"no_menu": 1})");

    const WebResult missing = fetch({.url = fileUrl(dir / "absent.json"), .timeoutSeconds = 1});
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());

    // 5000 bytes against a limit of 4096: maxBytes holds for local files too.
    writeFile(config, std::string(5000, 'x'));
    const WebResult tooBig = fetch({.url = fileUrl(config), .timeoutSeconds = 1, .maxBytes = 4096});
    EXPECT_FALSE(tooBig.ok);
    EXPECT_NE(tooBig.error.find("larger than 4096"), std::string::npos) << tooBig.error;
}

TEST_F(WebFixture, BadTimeoutFallsBackInsteadOfFailingAtOnce) {
    // Taken literally, -1 would have run out before the request began.
    const WebResult r = fetch({.url = server.url("/hello"), .timeoutSeconds = -1});
    EXPECT_TRUE(r.ok) << r.error;
}

TEST(RetryAfter, ReadsSecondsAndDates) {
    const int64_t now = 1445412420; // Wed, 21 Oct 2015 07:27:00 GMT
    struct Case {
        const char* value;
        std::optional<double> seconds;
    };
    // Dates are counted from now: 07:28:00 is 60 s after 07:27:00, while 07:00:00 is past and
    // gives 0 rather than a negative wait. Seconds must be a whole number that is not negative and
    // not too large to hold; spaces around them are ignored.
    const Case cases[] = {
        {"120", 120.0},
        {" 5 ", 5.0},
        {"0", 0.0},
        {"Wed, 21 Oct 2015 07:28:00 GMT", 60.0},
        {"Wed, 21 Oct 2015 07:00:00 GMT", 0.0}, // already past
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    // Optionals are compared here, so "wait 0 seconds" and "no usable value" stay different
    // answers.
    for (const Case& c : cases)
        EXPECT_EQ(parseRetryAfter(c.value, now), c.seconds) << c.value;
}

} // namespace
} // namespace eng::test
