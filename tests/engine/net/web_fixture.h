/*
 * Drives WebRequests from the test's own thread against scripted routes. SetUp creates a folder
 * for the test and registers the routes before anything can be requested. def() turns a route's
 * path into a request, and fetch() sends it and ticks frames through runUntil() until the callback
 * has run. Waiting loops sleep briefly on each round, so that real time passes for the transfer.
 * waitForServer() sleeps without ticking, which lets a test see the server finish before a result
 * is handed out.
 */
#pragma once
// An engine with web requests, a scripted local HTTP server and a scratch folder. Frames
// are ticked one by one while real time passes, as in the game's loop; the longest tick
// is kept so tests can show that no frame waited for the network.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/net/net.h"
#include "support/test_http_server.h"

namespace eng::test {

// 52,428,800 bytes: far over the 64 KiB and default 2 MiB limits used in the tests, but under the
// 64 MiB that the shutdown test allows.
inline constexpr size_t kBigBody = 50u << 20; // what /big and /big-unsized would send

struct WebFixture : ::testing::Test {
    using Clock = std::chrono::steady_clock;

    // Declared before web, which is built from it. Members are destroyed in reverse order, so the
    // engine outlives the requests.
    Engine engine;
    // Held by pointer so that a test can end it early with reset() while the engine goes on
    // ticking.
    std::unique_ptr<WebRequests> web =
        std::make_unique<WebRequests>(engine, WebRequestsDef{.userAgent = "NetTest/1.0"});
    TestHttpServer server;
    std::filesystem::path dir;
    std::filesystem::path secretFile;
    // Updated by tick() only; frames ticked directly on the engine are not measured.
    double longestTick = 0; // seconds
    std::thread::id mainThread = std::this_thread::get_id();

    void SetUp() override {
        // The process id keeps parallel test processes apart and the counter keeps the tests of
        // one process apart: the second test of process 812 gets a folder ending in 812_2.
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("quorrel_net_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(dir);
        secretFile = dir / "secret.txt";
        writeFile(secretFile, "local secret");
        installRoutes();
    }
    void TearDown() override {
        // With an error_code a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void writeFile(const std::filesystem::path& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // when the function returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string fileUrl(const std::filesystem::path& path) const { return "file://" + path.string(); }

    void installRoutes() {
        server.route("/hello", [](const HttpRequest&, HttpConnection& c) {
            c.respond(200, "hello world", "Content-Type: text/plain\r\n");
        });
        server.route("/missing", [](const HttpRequest&, HttpConnection& c) { c.respond(404, "not found"); });
        server.route("/broken", [](const HttpRequest&, HttpConnection& c) { c.respond(500, "oops"); });
        server.route("/throttled", [](const HttpRequest&, HttpConnection& c) {
            c.respond(429, "slow down", "Retry-After: 120\r\n");
        });
        // X-Hop is set on this hop only, so a test can tell its headers from those of /hello.
        server.route("/redirect", [](const HttpRequest&, HttpConnection& c) {
            c.respond(302, "", "Location: /hello\r\nX-Hop: first\r\n");
        });
        server.route("/redirect-loop", [](const HttpRequest&, HttpConnection& c) {
            c.respond(302, "", "Location: /redirect-loop\r\n");
        });
        // Reads secretFile when the request arrives, as its path differs from test to test.
        server.route("/redirect-file", [this](const HttpRequest&, HttpConnection& c) {
            c.respond(302, "", "Location: " + fileUrl(secretFile) + "\r\n");
        });
        // Sends the request's own header text back as the body, which shows a test what really
        // went over the wire.
        server.route("/echo", [](const HttpRequest& r, HttpConnection& c) { c.respond(200, r.headerText); });
        server.route("/slow", [](const HttpRequest&, HttpConnection& c) {
            if (c.wait(300)) c.respond(200, "slow");
        });
        server.route("/hang", [](const HttpRequest&, HttpConnection& c) { c.waitForClose(); });
        // Promises 1000 bytes but sends them singly with a wait before each, so data keeps coming
        // while the body stays incomplete. The loop ends when wait() or send() returns false.
        server.route("/trickle", [](const HttpRequest&, HttpConnection& c) {
            if (!c.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n")) return;
            while (c.wait(50) && c.send("x")) {
            }
        });
        // With sized the client is told the length up front; without it, it has to count, and the
        // end of the body is the closing of the connection.
        auto stream = [](HttpConnection& c, bool sized) {
            const std::string head = sized ? fmt::format("Content-Length: {}\r\n", kBigBody) : "";
            if (!c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n" + head + "\r\n")) return;
            const std::string chunk(64 * 1024, 'b');
            // The full body would be 800 chunks of 64 KiB. A failed send, as after the client
            // hangs up, ends the loop early.
            for (size_t sent = 0; sent < kBigBody && c.send(chunk); sent += chunk.size()) {
            }
        };
        // The handlers copy stream, because the local is gone by the time a request comes in.
        server.route("/big", [stream](const HttpRequest&, HttpConnection& c) { stream(c, true); });
        server.route("/big-unsized", [stream](const HttpRequest&, HttpConnection& c) { stream(c, false); });
    }

    void tick() {
        const auto start = Clock::now();
        engine.tick(1.0 / 60.0);
        longestTick = std::max(longestTick, std::chrono::duration<double>(Clock::now() - start).count());
    }

    // Ticks frames, a couple of milliseconds apart, until done() holds or maxSeconds pass.
    // Returns the frames ticked.
    int runUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
        int frames = 0;
        // done() is asked before the first tick, so a condition that already holds costs 0 frames.
        while (!done() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            tick();
            ++frames;
        }
        return frames;
    }
    // Waits without ticking until the server has finished this many connections.
    bool waitForServer(int finished, double maxSeconds = 10) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
        while (server.finishedConnections() < finished && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Asks again after the loop, so a connection that finished right at the deadline still
        // counts.
        return server.finishedConnections() >= finished;
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            tick();
        }
    }

    // One request through a callback; checks it came back on this thread.
    WebResult fetch(WebRequestDef def, int* framesTaken = nullptr) {
        std::optional<WebResult> got;
        std::thread::id calledOn;
        web->get(std::move(def), [&](const WebResult& r) {
            got = r;
            calledOn = std::this_thread::get_id();
        });
        // The 10 s limit here is longer than def()'s default time-out of 5 s, so a request that
        // times out still comes back as a result.
        const int frames = runUntil([&] { return got.has_value(); });
        if (framesTaken) *framesTaken = frames;
        EXPECT_TRUE(got.has_value()) << "no result within the test's limit";
        EXPECT_EQ(calledOn, mainThread);
        // A result with its own error text lets the caller's checks fail readably instead of
        // reading an empty optional.
        return got.value_or(WebResult{.error = "test: no result"});
    }

    WebRequestDef def(const std::string& path, float timeoutSeconds = 5) const {
        return {.url = server.url(path), .timeoutSeconds = timeoutSeconds};
    }
};

// Generous: a frame that waited for the network would take the time-out (seconds).
inline constexpr double kQuickTick = 0.25;

} // namespace eng::test
