// Whole runs fetching their remote values from a real HTTP server on 127.0.0.1: values
// that arrive retune the running game; every kind of bad answer leaves it on its saved
// values, reported to analytics and in the log.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "data/remote/game_remote_config.h"
#include "framework/cloud/remote_config_service.h"
#include "framework/core/call_record.h"
#include "framework/core/utility.h"
#include "shell/game/global_info.h"
#include "shell/support/shell_run.h"
#include "support/test_http_server.h"

using eng::Json;
using eng::test::HttpConnection;
using eng::test::HttpRequest;
using eng::test::TestHttpServer;
using Quorrel::GameManager;
using Quorrel::GlobalInfo;
using testing_support::ShellRun;
using testing_support::ShellRunDef;

namespace {

// The record is shared by the whole process, so callers pass a sequence number taken beforehand to
// leave out the calls of earlier runs.
std::vector<Orvane::RecordedCall> callsNamed(const std::string& name, uint64_t since) {
    std::vector<Orvane::RecordedCall> out;
    for (auto& c : Orvane::CallRecord::global().since(since))
        if (c.name == name) out.push_back(c);
    return out;
}

// Frames until p holds; the network works in real time, so the limit is real seconds.
bool untilReal(ShellRun& run, const std::function<bool()>& p, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock and before any frame, so one that already holds
    // returns true without advancing the game. The short sleep below keeps the loop from spinning
    // through frames while the server thread works.
    while (!p()) {
        if (std::chrono::steady_clock::now() > end) return false;
        run.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

ShellRunDef withServer(const TestHttpServer& server, ShellRunDef def = {}) {
    // This replaces the settings of the passed definition as a whole; its other fields, such as
    // the saved preferences, are kept. The one-second timeout lets a server that never answers
    // fail well inside the 15 s of untilReal.
    def.settings = {{"remote_config_url", server.url("/config")}, {"remote_config_timeout_seconds", 1.0}};
    return def;
}

} // namespace

TEST(RemoteConfigScenario, FetchedValuesReorderTheNextModeListAndSwitchInterstitialsOff) {
    TestHttpServer server;
    server.route("/config", [](const HttpRequest&, HttpConnection& c) {
        c.respond(
            200, R"({"mode_sort":"glass;0;redlight;0","use_inter_ads":false,"no_menu":false,"unused_key":7})",
            "Content-Type: application/json\r\n");
    });
    ShellRun run("remote-applied", withServer(server, {.prefsInts = {{"no_menu", 0}}}));
    ASSERT_TRUE(untilReal(run, [] { return !GameRemoteConfig::UseInterAds; }));
    EXPECT_EQ(GameRemoteConfig::ModeSort, "glass;0;redlight;0");
    // The fallback here is 1, so reading 0 proves the fetched value was written to the preferences
    // and not merely missing.
    EXPECT_EQ(run.host().prefs().getInt("use_inter_ads", 1), 0);
    EXPECT_EQ(run.host().prefs().getString("mode_sort"), "glass;0;redlight;0");
    // The table keeps its order until the mode list is next shown.
    EXPECT_EQ(GlobalInfo::GamePlayConfigs.Items[0].modeName, ModeName::RedLightGreenLight);

    run.play();
    GameManager::showListGame = false;
    // The option is static, so it is off just for this loss, which then leads to the plain lose
    // screen with tapToContinue, and is put back at once for later tests.
    FixtureMode::Options::offersRevive = false;
    run.mode()->Lose();
    FixtureMode::Options::offersRevive = true;
    ASSERT_TRUE(run.until(
        [&] {
            return run.request({{"cmd", "find"}, {"path", "FailPopup/tapToContinue"}})["active"] == true;
        },
        3));
    // Taken after the loss on purpose: END is still counted once below, because it is sent on
    // leaving the lose screen and not when the mode reports its loss.
    const uint64_t before = Orvane::CallRecord::global().nextSeq();
    // No ad has to be closed after this click: with interstitials off the restart follows
    // directly, and untilReady would otherwise wait behind the ad.
    ASSERT_EQ(run.click("FailPopup/tapToContinue"), "");
    ASSERT_TRUE(run.untilReady());
    ASSERT_TRUE(run.shown(GlobalInfo::HomeMenu));
    // The fetched order names glass before redlight, so the two rows have swapped places now that
    // the list has been shown again.
    EXPECT_EQ(GlobalInfo::GamePlayConfigs.Items[0].modeName, ModeName::GlassBridge);
    EXPECT_EQ(GlobalInfo::GamePlayConfigs.Items[1].modeName, ModeName::RedLightGreenLight);
    EXPECT_TRUE(callsNamed("ShowInterstitial", before).empty());
    EXPECT_EQ(callsNamed("END", before).size(), 1u);
    EXPECT_EQ(server.requests().size(), 1u); // one fetch per twelve hours
}

TEST(RemoteConfigScenario, BadAnswersLeaveTheGameOnItsSavedValues) {
    struct Case {
        const char* name;
        // Runs for each request to the case's own server. The text in logged must appear in the
        // same log line as "Remote configuration fetch"; the last two cases ask for no more than
        // that phrase.
        TestHttpServer::Handler handler;
        const char* reason; // of "REMOTE_CONFIG_FAIL"
        const char* logged;
    } cases[] = {
        {"server error", [](const HttpRequest&, HttpConnection& c) { c.respond(500, "oops"); }, "Error",
         "HTTP 500"},
        {"throttled",
         [](const HttpRequest&, HttpConnection& c) { c.respond(429, "slow down", "Retry-After: 120\r\n"); },
         "Throttled", "wait 120 s"},
        {"garbage JSON",
         [](const HttpRequest&, HttpConnection& c) { c.respond(200, "{\"mode_sort\": glass"); }, "Error",
         "not JSON"},
        {"a 50 MB body",
         [](const HttpRequest&, HttpConnection& c) {
             // 50 << 20 is 52,428,800 bytes, sent as 800 chunks of 65,536 spaces. The length is
             // announced first, and the loop stops as soon as a send fails, so a client that hangs
             // up early ends the handler.
             constexpr size_t kSize = 50u << 20;
             if (!c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kSize) +
                         "\r\nConnection: close\r\n\r\n"))
                 return;
             const std::string chunk(64 << 10, ' ');
             for (size_t sent = 0; sent < kSize && c.send(chunk); sent += chunk.size()) {
             }
         },
         "Error", "Remote configuration fetch"},
        {"no answer", [](const HttpRequest&, HttpConnection& c) { c.waitForClose(); }, "Error",
         "Remote configuration fetch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the run, so it is destroyed after it: the game is gone before its server
        // stops.
        TestHttpServer server;
        server.route("/config", c.handler);
        const uint64_t before = Orvane::CallRecord::global().nextSeq();
        const uint64_t logBefore = eng::log::nextSeq();
        // The index in the array gives each case its own run name, remote-bad-0 to remote-bad-4.
        // The saved use_inter_ads of 0 differs from the value a run without saved preferences has,
        // so finding it false later shows that the saved value was used.
        ShellRun run(std::string("remote-bad-") + std::to_string(&c - cases),
                     withServer(server, {.prefsInts = {{"use_inter_ads", 0}, {"no_menu", 0}},
                                         .prefsStrings = {{"mode_sort", "glass;0"}}}));
        ASSERT_TRUE(untilReal(run, [&] { return !callsNamed("REMOTE_CONFIG_FAIL", before).empty(); }));
        EXPECT_EQ(callsNamed("REMOTE_CONFIG_FAIL", before).at(0).params["reason"], c.reason);
        bool logged = false;
        // Both texts must be in one line; two separate lines holding one each would not count.
        for (const auto& line : eng::log::since(logBefore))
            logged = logged || (line.text.find("Remote configuration fetch") != std::string::npos &&
                                line.text.find(c.logged) != std::string::npos);
        EXPECT_TRUE(logged) << c.logged;
        // Still running, on the saved values.
        ASSERT_TRUE(run.untilReady());
        EXPECT_FALSE(GameRemoteConfig::UseInterAds);
        EXPECT_EQ(GameRemoteConfig::ModeSort, "glass;0");
        EXPECT_EQ(run.host().prefs().getString("mode_sort"), "glass;0");
        EXPECT_EQ(run.request({{"cmd", "state"}})["ok"], true);
        auto* service = Orvane::CloudService::RemoteConfigService::Find();
        ASSERT_NE(service, nullptr);
        // A failed fetch must also clear the loading flag, not only report its reason.
        EXPECT_FALSE(service->mIsLoading);
        const double now = Orvane::Utility::GetCurrentTimeSecond();
        // The service keeps only the time of its last load, so a failure has to show up as a
        // shifted one. With a cooldown of twelve hours, 43,200 s, a retry 120 s from now means
        // mLastLoadTime lies 43,080 s in the past.
        const double next =
            service->mLastLoadTime + Orvane::CloudService::RemoteConfigService::LoadSuccessCooldownTime;
        // A throttled answer waits the 120 s of its Retry-After header, the other failures 300 s.
        // The tolerance of 20 s covers the time the run spent between the failure and this check.
        EXPECT_NEAR(next - now, std::string(c.reason) == "Throttled" ? 120 : 300, 20);
    }
}

TEST(RemoteConfigScenario, OfflineTheFetchFailsWithoutReachingTheServer) {
    TestHttpServer server;
    server.route("/config",
                 [](const HttpRequest&, HttpConnection& c) { c.respond(200, R"({"use_inter_ads":false})"); });
    const uint64_t before = Orvane::CallRecord::global().nextSeq();
    ShellRun run("remote-offline", withServer(server));
    // Set before the first frame this test runs, so that the fetch already finds the network
    // offline.
    ASSERT_EQ(run.request({{"cmd", "set"}, {"what", "network"}, {"value", "offline"}})["ok"], true);
    ASSERT_TRUE(untilReal(run, [&] { return !callsNamed("REMOTE_CONFIG_FAIL", before).empty(); }));
    EXPECT_EQ(callsNamed("REMOTE_CONFIG_FAIL", before).at(0).params["reason"], "Error");
    EXPECT_TRUE(server.requests().empty());
    // The server would have answered false, so a value still true agrees with the empty request
    // list: nothing was fetched.
    EXPECT_TRUE(GameRemoteConfig::UseInterAds);
}
