// Limits and endings: size limit, time-outs, cancel, offline and shutdown. The frames go on
// while a request waits, and nothing is delivered after the end.
#include "web_fixture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Files in the scratch folder other than the fixture's own.
std::vector<std::string> strayFiles(const fs::path& dir) {
    // The order of directory_iterator is unspecified, so callers compare only with lists of at
    // most one name.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "secret.txt") names.push_back(e.path().filename().string());
    return names;
}

TEST_F(WebFixture, BodyOverTheLimitFailsAndStopsTheTransfer) {
    // One route announces its length and the other does not, so the limit has to hold both for a
    // declared size and for bytes that are merely counted.
    for (const char* path : {"/big", "/big-unsized"}) {
        WebRequestDef d = def(path);
        d.maxBytes = 64 * 1024;
        const WebResult r = fetch(d);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_NE(r.error.find("larger than 65536 bytes"), std::string::npos) << path << ": " << r.error;
        EXPECT_TRUE(r.body.empty());
    }
    // The server's streams end early because the client hung up, not after 50 MB.
    EXPECT_TRUE(waitForServer(2));
    EXPECT_LT(longestTick, kQuickTick);
}

// def() leaves maxBytes alone, so the default applies: 2 * 1024 * 1024 = 2097152.
TEST_F(WebFixture, DefaultLimitIsTwoMegabytes) {
    const WebResult r = fetch(def("/big-unsized"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("larger than 2097152 bytes"), std::string::npos) << r.error;
}

struct TimeoutCase {
    const char* path;
};
class WebTimeouts : public WebFixture, public ::testing::WithParamInterface<TimeoutCase> {};

// /hang sends nothing and /trickle never stops sending, so the time-out has to cover the whole
// transfer and not just a silent gap.
TEST_P(WebTimeouts, SilentOrTricklingServerTimesOutWhileFramesGoOn) {
    int frames = 0;
    const WebResult r = fetch(def(GetParam().path, 0.4f), &frames);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    EXPECT_GE(r.elapsed, 0.35);
    EXPECT_LT(r.elapsed, 5.0);
    // With about 2 ms of sleep per frame, 0.4 s has room for up to 200 frames. Asking for more
    // than 20 leaves slack for a slow machine, yet fails if a frame blocks on the request.
    EXPECT_GT(frames, 20) << "the frames must run on while the request waits";
    EXPECT_LT(longestTick, kQuickTick);
}

// Test names may not contain a slash, so the first character is skipped: "/hang" becomes "hang".
INSTANTIATE_TEST_SUITE_P(Cases, WebTimeouts, ::testing::Values(TimeoutCase{"/hang"}, TimeoutCase{"/trickle"}),
                         [](const auto& p) { return std::string(p.param.path + 1); });

TEST_F(WebFixture, CancelStopsTheTransferAndCallsNothing) {
    bool called = false;
    const WebRequestId id = web->get(def("/hang", 30), [&](const WebResult&) { called = true; });
    // Waits until the server has the request, so that cancel() meets a running transfer and not
    // one that has yet to start.
    runUntil([&] { return !server.requests().empty(); });
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(web->cancel(id));
    // A second cancel finds nothing left to stop and returns false, while isDone() is true for a
    // cancelled id.
    EXPECT_FALSE(web->cancel(id));
    EXPECT_TRUE(web->isDone(id));
    // The connection is closed at once, far sooner than the 30 s time-out.
    runUntil([&] { return server.finishedConnections() == 1; }, 5);
    EXPECT_EQ(server.finishedConnections(), 1);
    // Gives a late callback some frames in which it would show up.
    runFrames(20);
    EXPECT_FALSE(called);
    EXPECT_EQ(web->pendingCount(), 0u);
}

TEST_F(WebFixture, DownloadLandsUnderItsNameOnlyWhenComplete) {
    const fs::path target = dir / "promo.mp4";
    WebRequestDef d = def("/hello");
    d.downloadPath = target.string();
    const WebResult r = fetch(d);
    ASSERT_TRUE(r.ok) << r.error;
    // The body went to the file, so the result does not carry it as well.
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(readFile(target), "hello world");
    // The whole folder is compared, so a leftover partial file under another name would fail here
    // too.
    EXPECT_EQ(strayFiles(dir), std::vector<std::string>{"promo.mp4"});
}

TEST_F(WebFixture, FailedOrCancelledDownloadLeavesNoFile) {
    const fs::path target = dir / "video.mp4";
    // Three ways to fail: an error status, a body over the 64 KiB limit and the 0.3 s time-out.
    for (const char* path : {"/missing", "/big", "/trickle"}) {
        WebRequestDef d = def(path, 0.3f);
        d.downloadPath = target.string();
        d.maxBytes = 64 * 1024;
        EXPECT_FALSE(fetch(d).ok) << path;
        EXPECT_TRUE(strayFiles(dir).empty()) << path;
    }
    // With 30 s to go, the time-out cannot be what ends this download; the cancel has to.
    WebRequestDef d = def("/trickle", 30);
    d.downloadPath = target.string();
    const WebRequestId id = web->get(d);
    runUntil([&] { return !strayFiles(dir).empty(); }); // the partial file exists meanwhile
    web->cancel(id);
    // The file need not be gone when cancel() returns, so its removal is awaited for up to 5 s.
    runUntil([&] { return strayFiles(dir).empty(); }, 5);
    EXPECT_TRUE(strayFiles(dir).empty());
}

TEST_F(WebFixture, DownloadIntoAMissingFolderFailsCleanly) {
    WebRequestDef d = def("/hello");
    d.downloadPath = (dir / "no" / "such" / "folder" / "x.bin").string();
    const WebResult r = fetch(d);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot write"), std::string::npos) << r.error;
}

TEST_F(WebFixture, OfflineFailsNewAndRunningRequests) {
    std::optional<WebResult> running;
    web->get(def("/hang", 30), [&](const WebResult& r) { running = r; });
    // The first request must have reached the server before the switch, or it would count as a new
    // one and not as a running one.
    runUntil([&] { return !server.requests().empty(); });

    web->setOffline(true);
    EXPECT_TRUE(web->offline());
    bool calledInsideGet = false;
    std::optional<WebResult> fresh;
    web->get(def("/hello"), [&](const WebResult& r) {
        fresh = r;
        calledInsideGet = true;
    });
    // Even a request that fails at once reports through a later frame, so callers never see their
    // callback run inside get().
    EXPECT_FALSE(calledInsideGet);
    runUntil([&] { return running && fresh; }, 5);
    ASSERT_TRUE(running && fresh);
    EXPECT_EQ(running->error, "offline");
    EXPECT_EQ(fresh->error, "offline");
    EXPECT_EQ(server.requests().size(), 1u) << "an offline request reached the server";

    web->setOffline(false);
    EXPECT_TRUE(fetch(def("/hello")).ok);
}

TEST_F(WebFixture, DestroyingWithRequestsInFlightIsPromptAndCallsNothing) {
    int calls = 0;
    // The mix has transfers in different states when the end comes: silent, trickling, streaming
    // and about to answer.
    for (const char* path : {"/hang", "/hang", "/trickle", "/big", "/slow"}) {
        WebRequestDef d = def(path, 30);
        // 64 MiB is more than the 50 MiB of /big, so the size limit does not end that transfer
        // first.
        d.maxBytes = 64u << 20;
        web->get(d, [&](const WebResult&) { ++calls; });
    }
    runUntil([&] { return server.requests().size() == 5; }, 5);
    ASSERT_EQ(server.requests().size(), 5u);
    web->get({.url = "bad url"}, [&](const WebResult&) { ++calls; }); // queued, never delivered

    const auto start = Clock::now();
    web.reset();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LT(seconds, 5.0) << "shutdown waited for the transfers' 30 s time-outs";
    // The engine outlives the requests; these frames show that it calls nothing that belonged to
    // them.
    for (int i = 0; i < 10; ++i)
        engine.tick(1.0 / 60.0);
    EXPECT_EQ(calls, 0);
    // Every server connection saw the client go away.
    EXPECT_TRUE(waitForServer(5, 5));
}

} // namespace
} // namespace eng::test
