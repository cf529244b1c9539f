// The URL opener refuses what is not a plain mailto:/http:/https: link and starts the
// system opener with the link as its only argument.
#include <gtest/gtest.h>

#include "platform/url/url_opener.h"

using platform::UrlOpener;
using platform::UrlOpenMode;

namespace {

// Puts a recording spawner in place of the real one, so that no program starts and the tests can
// look at each argument list.
struct Spawned : ::testing::Test {
    std::vector<std::vector<std::string>> calls;
    void SetUp() override {
        UrlOpener::ClearOpened();
        UrlOpener::SetMode(UrlOpenMode::System);
        // Returning true reports a started program, which lets Open succeed and count the link as
        // opened.
        UrlOpener::SetSpawner([this](const std::vector<std::string>& argv, std::string&) {
            calls.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        // The recording lambda holds a pointer to this fixture and the opener's state is static,
        // so it has to be removed before the fixture is destroyed.
        UrlOpener::SetSpawner(nullptr);
        UrlOpener::SetMode(UrlOpenMode::LogOnly);
        UrlOpener::ClearOpened();
    }
};

} // namespace

TEST(UrlOpener, AcceptsOnlyPlainMailAndWebLinks) {
    // The scheme is matched without regard to case, and a bare "mailto:" with nothing after it is
    // refused. A percent sign needs two hex digits: %40 passes, %4 does not.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"mailto:support%40example.com?subject=Hi%20there&body=a%0Ab", true},
        {"https://example.com/path?q=1&r=2#top", true},
        {"HTTP://example.com", true},
        {"", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"--help", false},
        {"https://example.com/a b", false},       // a raw space
        {"https://example.com/$(reboot)", false}, // shell syntax must come escaped
        {"https://example.com/`id`", false},
        {"mailto:a@b.c?body=x\n--help", false}, // a control byte
        {"mailto:a@b.c'\"", false},
        {"https://example.com/%zz", false}, // a broken escape
        {"https://example.com/%4", false},
        {"https://ex\xc3\xa4mple.com", false}, // raw non-ASCII bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
}

TEST_F(Spawned, TheOpenerGetsTheLinkAsItsOnlyArgument) {
    // In a shell the & and the ; would end the command; here they have to arrive unchanged inside
    // one argument.
    const std::string url = "https://example.com/?a=1&b=2;c=3";
    EXPECT_TRUE(UrlOpener::Open(url).ok);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", url}));
    EXPECT_EQ(UrlOpener::Opened(), std::vector<std::string>{url});
}

TEST_F(Spawned, ARefusedLinkStartsNothing) {
    const auto r = UrlOpener::Open("file:///bin/sh");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("only mailto"), std::string::npos) << r.error;
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(UrlOpener::Opened().empty());
}

TEST_F(Spawned, AFailedStartIsReportedNotCountedAsOpened) {
    // Takes the place of the fixture's spawner. The error text it sets has to come back in the
    // result as it is.
    UrlOpener::SetSpawner([](const std::vector<std::string>&, std::string& error) {
        error = "no opener";
        return false;
    });
    const auto r = UrlOpener::Open("https://example.com");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "no opener");
    EXPECT_TRUE(UrlOpener::Opened().empty());
}

TEST(UrlOpener, WithoutAWindowLinksAreOnlyLogged) {
    UrlOpener::ClearOpened();
    UrlOpener::SetMode(UrlOpenMode::LogOnly);
    int spawned = 0;
    UrlOpener::SetSpawner([&](const std::vector<std::string>&, std::string&) { return ++spawned > 0; });
    EXPECT_TRUE(UrlOpener::Open("https://example.com").ok);
    // In this mode the link still counts as opened, although the spawner must not run.
    EXPECT_EQ(spawned, 0);
    EXPECT_EQ(UrlOpener::Opened().size(), 1u);
    // The spawner refers to the local counter, so it has to go before the test returns.
    UrlOpener::SetSpawner(nullptr);
    UrlOpener::ClearOpened();
}

TEST(UrlOpener, TheRealSpawnStartsAProgramWithoutAShell) {
    // posix_spawn with a program that is not there fails cleanly (no shell to say
    // "command not found" and no zombie left behind).
    UrlOpener::SetMode(UrlOpenMode::System);
    UrlOpener::SetSpawner(nullptr);
    const char* path = std::getenv("PATH");
    // Copied, because the text behind the getenv pointer may change once setenv is called.
    const std::string saved = path ? path : "";
    // With no folder to search, xdg-open cannot be found, so the outcome is the same on a machine
    // with a desktop and no browser starts.
    setenv("PATH", "/nonexistent-folder", 1);
    const auto r = UrlOpener::Open("https://example.com");
    // Put back before the checks, so that later tests in this process can find their programs.
    setenv("PATH", saved.c_str(), 1);
    UrlOpener::SetMode(UrlOpenMode::LogOnly);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("xdg-open"), std::string::npos) << r.error;
}
