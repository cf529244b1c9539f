// The driver's game requests through the game binary. A first game ever goes straight
// into the first mode; a returning player's run settles on the home menu.
#include <gtest/gtest.h>

#include "data/record/user_data.h"
#include "engine/core/data_dir.h"
#include "engine/core/prefs.h"
#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

// A fresh data folder whose record says the first game has been played.
std::string returningPlayerDir(const std::string& name) {
    const std::string dir = freshDataDir(name);
    eng::DataDirResult opened = eng::openDataDirAt(dir);
    eng::Prefs prefs(opened.dir.prefsPath());
    prefs.setString(UserData::kSaveKey, R"({"_firstTimePlayingGame":false})");
    return dir;
}

Json until(DriverProcess& game, const Json& predicate, double timeout) {
    return game.request({{"cmd", "until"}, {"predicate", predicate}, {"timeout", timeout}});
}

} // namespace

// Request sequences that once read freed memory (the sanitizer build stops the game on it):
// a click on an object the frames it runs destroy, and modes chosen again before the
// first choice had unloaded the old scene, as a player tapping two modes quickly does.
TEST(DriverShell, ObjectsGoneAcrossFramesAndQuickModeChoicesAreSafe) {
    const std::vector<std::vector<std::string>> sequences = {
        {R"({"cmd":"step","frames":2})", R"({"cmd":"click","target":"*"})"},
        {R"({"cmd":"step","frames":120})", R"({"cmd":"select","mode":"Game12"})",
         R"({"cmd":"step","frames":6})", R"({"cmd":"select","mode":"ShootingMarble"})",
         R"({"cmd":"select","mode":"GlassBridge"})", R"({"cmd":"step","frames":5})",
         R"({"cmd":"step","frames":300})"},
        // The candy's load is cut short after its unload ran: its scene must not stay.
        {R"({"cmd":"step","frames":120})", R"({"cmd":"select","mode":"SugarHoneyCombs"})",
         R"({"cmd":"step","frames":1})", R"({"cmd":"select","mode":"Game12"})",
         R"({"cmd":"step","frames":400})"},
    };
    int n = 0;
    for (const auto& lines : sequences) {
        DriverProcess game(
            {"--data-dir", freshDataDir("driver-stale-" + std::to_string(n++)), "--seed", "7"});
        for (const std::string& line : lines)
            ASSERT_TRUE(eng::parseJson(game.send(line))) << line;
        const Json s = game.request({{"cmd", "state"}});
        ASSERT_EQ(s["ok"], true) << s.dump();
        EXPECT_LE(s["scenes"].size(), 2u)
            << "one mode scene at most beside the resident one: " << s["scenes"];
        EXPECT_EQ(game.finish(), 0);
    }
}

TEST(DriverShell, StateClicksEventsAndScreenPredicates) {
    DriverProcess game(
        {"--data-dir", returningPlayerDir("driver-shell"), "--seed", "3", "--network", "online"});
    ASSERT_EQ(until(game, {{"noScreen", "LoadingPopup"}, {"screen", "HomeMenu"}}, 5)["met"], true);
    Json s = game.request({{"cmd", "state"}});
    EXPECT_EQ(s["screens"]["Menu"], Json::array({"HomeMenu"}));
    EXPECT_EQ(s["shell"]["isLoad"], true);
    EXPECT_EQ(s["userData"]["_money"], 0);
    EXPECT_TRUE(s["userData"].contains("gamePlayUnlocks"));

    Json a = game.request({{"cmd", "click"}, {"target", "HomeMenu/buttonSetting"}});
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(until(game, {{"screen", "SettingPopup"}}, 0)["met"], true);
    // A popup is now over the menu: the menu's buttons are covered.
    a = game.request({{"cmd", "click"}, {"target", "HomeMenu/buttonSkin"}});
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a["error"].get<std::string>().find("covered"), std::string::npos) << a.dump();
    a = game.request({{"cmd", "click"}, {"target", "SettingPopup/toggleMusic"}});
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(game.request({{"cmd", "state"}})["userData"]["_musicTrack"], false);
    a = game.request({{"cmd", "click"}, {"target", "SettingPopup/noSuchButton"}});
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a["error"].get<std::string>().find("nothing at"), std::string::npos);
    a = game.request({{"cmd", "click"}, {"target", "HomeMenu/templateGameButton"}});
    EXPECT_NE(a["error"].get<std::string>().find("inactive"), std::string::npos) << a.dump();

    Json found = game.request({{"cmd", "find"}, {"path", "SettingPopup/toggleMusic"}});
    EXPECT_EQ(found["interactable"], true);
    EXPECT_EQ(game.request({{"cmd", "find"}, {"path", "SettingPopup/toggleMusicRow"}})["text"], "Music");

    Json events = game.request({{"cmd", "events"}, {"since", 0}});
    ASSERT_TRUE(events["events"].is_array());
    ASSERT_FALSE(events["events"].empty());
    EXPECT_EQ(events["events"][0]["name"], "ShowBanner");
    EXPECT_EQ(events["events"][0]["kind"], "ad");
    const uint64_t next = events["next"].get<uint64_t>();
    EXPECT_TRUE(game.request({{"cmd", "events"}, {"since", next}})["events"].empty());

    // A name that is no mode is refused; a mode picked from any screen is set up with its
    // HUD, under a cover that lifts.
    EXPECT_EQ(game.request({{"cmd", "select"}, {"mode", "Nonsense"}})["ok"], false);
    a = game.request({{"cmd", "select"}, {"mode", "MissionShooter"}});
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(until(game, {{"gameState", "Ready"}}, 3)["met"], true);
    EXPECT_EQ(until(game, {{"noScreen", "LoadingPopup"}, {"screen", "GamePlayMenu"}}, 6)["met"], true);
    s = game.request({{"cmd", "state"}});
    EXPECT_EQ(s["shell"]["curLevelId"], 5) << "its row of the table";
    EXPECT_EQ(s["activeScene"], "MissionShooter");
    EXPECT_EQ(game.finish(), 0);
}

TEST(DriverShell, LosingTheNetworkOpensTheNoInternetPopupAgainUntilItReturns) {
    DriverProcess game({"--data-dir", freshDataDir("driver-offline"), "--seed", "3", "--network", "online"});
    EXPECT_EQ(game.request({{"cmd", "set"}, {"what", "network"}, {"value", "offline"}})["ok"], true);
    EXPECT_EQ(game.request({{"cmd", "set"}, {"what", "weather"}, {"value", "rain"}})["ok"], false);
    // Not in the first 5 s of the run; the cached reachability catches up within 3 s.
    EXPECT_EQ(until(game, {{"screen", "NoInternetPopup"}}, 4.9)["met"], false);
    EXPECT_EQ(until(game, {{"screen", "NoInternetPopup"}}, 4)["met"], true);
    EXPECT_EQ(game.request({{"cmd", "click"}, {"target", "NoInternetPopup/buttonTryAgain"}})["ok"], true);
    EXPECT_EQ(until(game, {{"screen", "NoInternetPopup"}}, 0.5)["met"], true); // still offline: back at once
    game.request({{"cmd", "set"}, {"what", "network"}, {"value", "online"}});
    game.request({{"cmd", "advance"}, {"seconds", 3.5}});
    EXPECT_EQ(game.request({{"cmd", "click"}, {"target", "NoInternetPopup/buttonTryAgain"}})["ok"], true);
    EXPECT_EQ(until(game, {{"screen", "NoInternetPopup"}}, 4)["met"], false);
    EXPECT_EQ(game.finish(), 0);
}

TEST(DriverShell, EventsNameTheirSinkAndThePauseRequestRunsThePauseHandlers) {
    const std::string dir = returningPlayerDir("driver-analytics");
    const std::string key = "Zq7Secret0Key1Value2x"; // 21 characters, like a real developer key
    eng::writeFileAtomic(
        dir + "/remote.json",
        R"({"af_custom_event_v2":"[{\"eventName\":\"MENU\",\"paramName\":\"\",\"paramValue\":\"\",\"comparisonMethod\":\"\",\"appsflyerEventName\":\"af_menu\"}]"})");
    eng::writeFileAtomic(
        dir + "/settings.json",
        Json({{"attribution_dev_key", key}, {"remote_config_url", "file://" + dir + "/remote.json"}}).dump());
    DriverProcess game({"--data-dir", dir, "--seed", "3", "--network", "online"});
    ASSERT_EQ(until(game, {{"noScreen", "LoadingPopup"}, {"screen", "HomeMenu"}}, 5)["met"], true);
    game.request({{"cmd", "advance"}, {"seconds", 1}});

    Json events = game.request({{"cmd", "events"}, {"since", 0}})["events"];
    const Json* firstLaunch = nullptr;
    for (const Json& e : events)
        if (e["name"] == "FIRST_LAUNCH") firstLaunch = &e;
    ASSERT_NE(firstLaunch, nullptr) << events.dump();
    EXPECT_EQ((*firstLaunch)["sink"], "service");
    EXPECT_TRUE((*firstLaunch)["params"].contains("af_firebase_id"));
    EXPECT_TRUE((*firstLaunch)["params"].contains("appsflyer_id"));

    // The fetched rule derives an attribution event from the next menu close.
    const uint64_t before = game.request({{"cmd", "events"}, {"since", 0}})["next"].get<uint64_t>();
    ASSERT_EQ(game.request({{"cmd", "select"}, {"mode", "GlassBridge"}})["ok"], true);
    game.request({{"cmd", "step"}, {"frames", 5}});
    std::vector<std::string> got;
    const Json after = game.request({{"cmd", "events"}, {"since", before}});
    // Ad downloads report too; the menu close and its derived event come in this order.
    for (const Json& e : after["events"])
        if (e.contains("sink") && e["name"].get<std::string>().rfind("ADS_", 0) != 0)
            got.push_back(e["sink"].get<std::string>() + ":" + e["name"].get<std::string>());
    EXPECT_EQ(got, (std::vector<std::string>{"attribution:af_menu", "service:MENU"}));

    Json a = game.request({{"cmd", "pause"}, {"paused", true}});
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(game.request({{"cmd", "pause"}, {"paused", false}})["paused"], false);
    EXPECT_EQ(game.request({{"cmd", "pause"}, {"paused", "yes"}})["ok"], false);
    EXPECT_EQ(game.request({{"cmd", "prefs"}})["prefs"]["afofflineevent"], "");

    // The developer key reaches neither the log nor the event logs.
    for (const char* file : {"quorrel.log", "attribution_events.jsonl", "cloud_analytics.jsonl"}) {
        const std::optional<std::string> text = eng::readFile(dir + "/" + file);
        ASSERT_TRUE(text.has_value() || std::string(file) != "quorrel.log");
        if (text) {
            EXPECT_EQ(text->find(key), std::string::npos) << file;
        }
    }
    const Json log = game.request({{"cmd", "log"}, {"since", 0}});
    for (const Json& line : log["lines"])
        EXPECT_EQ(line["text"].get<std::string>().find(key), std::string::npos);
}
