// The driver's game requests through the game binary, on a fresh data folder. The shipped
// mode table has no playable mode yet, so the run settles on the home menu.
#include <gtest/gtest.h>

#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

Json until(DriverProcess& game, const Json& predicate, double timeout) {
    return game.request({{"cmd", "until"}, {"predicate", predicate}, {"timeout", timeout}});
}

} // namespace

TEST(DriverShell, StateClicksEventsAndScreenPredicates) {
    DriverProcess game({"--data-dir", freshDataDir("driver-shell"), "--seed", "3", "--network", "online"});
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

    // A mode without a scene yet: logged, and the home menu comes back under a cover that lifts.
    EXPECT_EQ(game.request({{"cmd", "select"}, {"mode", "Nonsense"}})["ok"], false);
    a = game.request({{"cmd", "select"}, {"mode", "GlassBridge"}});
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(until(game, {{"noScreen", "LoadingPopup"}, {"screen", "HomeMenu"}}, 3)["met"], true);
    EXPECT_EQ(game.request({{"cmd", "state"}})["shell"]["curLevelId"], 1);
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
