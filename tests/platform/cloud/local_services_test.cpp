/*
 * Runs the local cloud and attribution services on fresh data folders and checks what they answer,
 * what they keep and what they write to their logs. A request is made first and the engine is
 * ticked afterwards, because the callbacks come in a later frame and not inside the call. Where
 * keeping matters, two instances use the same folder one after the other. The event logs are read
 * back through a helper that parses one JSON value per line, so the tests compare whole entries
 * rather than text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/net/web_requests.h"
#include "platform/attribution/local_attribution.h"
#include "platform/cloud/local_cloud.h"
#include "platform/url/url_opener.h"
#include "support/driver_process.h"

namespace {

// A line that does not parse is skipped silently, and a file that cannot be opened gives an empty
// list, so the size checks in the tests are what catch a damaged or missing entry.
std::vector<eng::Json> lines(const std::string& path) {
    std::vector<eng::Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (auto j = eng::parseJson(line)) out.push_back(*j);
    return out;
}

// Gives 1, 2, 3 and so on in place of random numbers. The count is static and runs on across
// instances, so a second cloud that made a new id would draw later numbers; equal ids therefore
// point to the kept one.
uint32_t counter() {
    static uint32_t n = 0;
    return ++n;
}

} // namespace

TEST(LocalCloud, TheInstallationIdIsKeptAndEventsAreLoggedAsJsonLines) {
    const std::string dir = testing_support::freshDataDir("local-cloud-ids");
    eng::Engine engine;
    std::string first;
    {
        // Destroyed at the end of this block, before the second instance opens the same folder.
        platform::LocalCloud cloud(engine, {.dataFolder = dir, .random = counter});
        cloud.getInstallationId([&](std::optional<std::string> id) { first = id.value_or(""); });
        EXPECT_TRUE(first.empty()); // answered in a later frame
        engine.tick(1.0 / 60);
        EXPECT_TRUE(platform::isStoredIdText(first)) << first;
        cloud.setUserId("device");
        cloud.logEvent("PLAY",
                       {{"mode", std::string("RedLightGreenLight")}, {"stage", int64_t{3}}, {"t", 1.5}});
    }
    platform::LocalCloud again(engine, {.dataFolder = dir, .random = counter});
    std::string second;
    again.getInstallationId([&](std::optional<std::string> id) { second = id.value_or(""); });
    engine.tick(1.0 / 60);
    EXPECT_EQ(second, first);
    const auto log = lines(again.eventLogPath());
    ASSERT_EQ(log.size(), 1u);
    // The whole object is compared, so an extra field would fail too. The parameters keep their
    // JSON types: the stage is the number 3, not the text "3".
    EXPECT_EQ(log[0], eng::Json({{"event", "PLAY"},
                                 {"params", {{"mode", "RedLightGreenLight"}, {"stage", 3}, {"t", 1.5}}},
                                 {"user", "device"}}));
}

TEST(LocalCloud, OnlyActivatedServerValuesAreRemoteAndAFetchWithoutAddressIsInvalid) {
    const std::string dir = testing_support::freshDataDir("local-cloud-values");
    eng::Engine engine;
    platform::LocalCloud cloud(engine, {.dataFolder = dir});
    bool set = false;
    cloud.setDefaults({{"k", "default"}}, [&] { set = true; });
    engine.tick(1.0 / 60);
    EXPECT_TRUE(set);
    EXPECT_EQ(cloud.getValue("k").source, platform::ConfigSource::Default);
    // A key with neither a default nor a remote value reports Static, which tells it apart from
    // one that has a default.
    EXPECT_EQ(cloud.getValue("other").source, platform::ConfigSource::Static);
    bool fetched = false;
    // The options hold no remote address, so there is nothing to ask. The callback still comes,
    // and the cause is left in fetchInfo().
    cloud.fetch([&] { fetched = true; });
    engine.tick(1.0 / 60);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(cloud.fetchInfo().status, platform::LastFetchStatus::Failure);
    EXPECT_EQ(cloud.fetchInfo().reason, platform::FetchFailureReason::Invalid);
}

TEST(LocalCloud, RemoteValuesComeFromAFileUrlAndActivationReplacesThemAsAWhole) {
    const std::string dir = testing_support::freshDataDir("local-cloud-file");
    const std::string file = dir + "/remote.json";
    eng::writeFileAtomic(file, R"({"a":"1","b":true})");
    eng::Engine engine;
    eng::WebRequests web(engine);
    platform::LocalCloud cloud(engine, {.dataFolder = dir, .remoteConfigUrl = "file://" + file});
    // Activation starts from the fetch callback, so it runs only once the transfer has ended. The
    // loop gives up after 2000 rounds, at least 4 seconds of sleeping, so a lost callback fails
    // the test instead of hanging it.
    auto fetchAndActivate = [&] {
        bool done = false;
        cloud.fetch([&] { cloud.activate([&](bool) { done = true; }); });
        for (int i = 0; i < 2000 && !done; ++i) {
            engine.tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the transfer runs in real time
        }
        // A failure here leaves only the lambda, so the checks after the call still run.
        ASSERT_TRUE(done);
    };
    fetchAndActivate();
    ASSERT_EQ(cloud.fetchInfo().status, platform::LastFetchStatus::Success);
    EXPECT_EQ(cloud.getValue("a").text, "1");
    EXPECT_TRUE(cloud.getValue("b").asBool());
    // The second file lacks "a". Merging would keep the old "1"; replacing the set drops it.
    eng::writeFileAtomic(file, R"({"b":false})");
    fetchAndActivate();
    EXPECT_EQ(cloud.getValue("a").source, platform::ConfigSource::Static); // no longer sent
    EXPECT_FALSE(cloud.getValue("b").asBool());
}

TEST(LocalAttribution, EventsAreLoggedWithoutTheKeyAndConversionDataArrivesAfterStart) {
    const std::string dir = testing_support::freshDataDir("local-attribution");
    eng::Engine engine;
    platform::LocalAttribution sdk(engine,
                                   {.dataFolder = dir, .conversionData = R"({"af_status":"Organic"})"});
    struct Listener : platform::ConversionListener {
        std::string data, error;
        void onConversionDataSuccess(const std::string& d) override { data = d; }
        void onConversionDataFail(const std::string& e) override { error = e; }
        void onAppOpenAttribution(const std::string&) override {}
        void onAppOpenAttributionFailure(const std::string&) override {}
        void onStoreLinkGenerated(const std::string&) override {}
    } listener;
    sdk.init("SECRETKEY123456789012", "com.orvane.quorrel3d", &listener);
    sdk.start();
    sdk.sendEvent("af_purchase", {{"af_price", "2"}});
    // The conversion data is not handed over inside start() but at the next tick.
    EXPECT_TRUE(listener.data.empty());
    engine.tick(1.0 / 60);
    EXPECT_EQ(listener.data, R"({"af_status":"Organic"})");
    EXPECT_EQ(sdk.deviceId(), sdk.deviceId());
    const auto log = lines(sdk.eventLogPath());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["values"], eng::Json({{"af_price", "2"}}));
    // The file is searched as raw text, so the key would be found even in a line that does not
    // parse.
    EXPECT_EQ(eng::readFile(sdk.eventLogPath())->find("SECRETKEY"), std::string::npos);
}

TEST(LocalAttribution, ACrossPromotionTapOpensTheStorePageOfAPlainIdentifierOnly) {
    const std::string dir = testing_support::freshDataDir("local-attribution-promo");
    eng::Engine engine;
    platform::LocalAttribution sdk(engine,
                                   {.dataFolder = dir, .storeUrl = "https://store.example/app?id={id}"});
    // The mode and the list of opened links are static and shared with other tests. LogOnly
    // records links without starting a program, and the clearing lets the exact comparison below
    // hold.
    platform::UrlOpener::SetMode(platform::UrlOpenMode::LogOnly);
    platform::UrlOpener::ClearOpened();
    sdk.recordCrossPromoteImpression("com.example.tower", {});
    sdk.attributeAndOpenStore("com.example.tower", {});
    // An identifier from the remote list never shapes the link beyond its own place.
    for (const char* bad : {"", "com.example&ref=x", "a/../b", "tower id", "x#frag"})
        sdk.attributeAndOpenStore(bad, {});
    EXPECT_EQ(platform::UrlOpener::Opened(),
              std::vector<std::string>{"https://store.example/app?id=com.example.tower"});
    const auto log = lines(sdk.eventLogPath());
    // One impression, one click and five refused identifiers make 7: a tap that opens nothing is
    // still logged.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0]["event"], "cross_promotion_impression");
    EXPECT_EQ(log[0]["promoted"], "com.example.tower");
    EXPECT_EQ(log[1]["event"], "cross_promotion_click");
    platform::LocalAttribution noStore(engine, {.dataFolder = dir});
    EXPECT_EQ(noStore.StoreLink("com.example.tower"), "");
}
