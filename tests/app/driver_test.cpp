#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

TEST(Driver, BadRequestsAnswerOkFalseWithAClearErrorAndTheGameGoesOn) {
    DriverProcess game({"--data-dir", freshDataDir("driver-bad"), "--seed", "1"});
    struct Case {
        std::string line;
        std::string errorHas;
    };
    const std::vector<Case> cases = {
        {"this is not json", "not JSON"},
        {"[1,2,3]", "JSON object"},
        {R"({"frames":3})", "'cmd'"},
        {R"({"cmd":"fly"})", "unknown command 'fly'"},
        {R"({"cmd":"step","frames":"ten"})", "'frames' must be a number"},
        {R"({"cmd":"step","frames":1.5})", "'frames' must be an integer"},
        {R"({"cmd":"step"})", "missing 'frames'"},
        {R"({"cmd":"touch","phase":"sideways","x":0.5,"y":0.5})", "'phase'"},
        {R"({"cmd":"touch","phase":"down","x":7,"y":0.5})", "'x'"},
        {R"({"cmd":"until","predicate":{"weather":"rain"},"timeout":1})", "unknown predicate 'weather'"},
        {R"({"cmd":"find"})", "missing 'path'"},
        {R"({"cmd":"joystick","x":2,"y":0})", "'x' must be from -1"},
        {R"({"cmd":"joystick","x":0.5,"y":0.5})", "no on-screen joystick"},
    };
    for (const Case& c : cases) {
        const std::string raw = game.send(c.line);
        auto answer = eng::parseJson(raw);
        ASSERT_TRUE(answer) << c.line << " -> " << raw;
        EXPECT_EQ((*answer)["ok"], false) << c.line;
        EXPECT_NE((*answer)["error"].get<std::string>().find(c.errorHas), std::string::npos)
            << c.line << " -> " << raw;
    }
    // Still running, and time did not move.
    Json state = game.request({{"cmd", "state"}});
    EXPECT_EQ(state["ok"], true);
    EXPECT_EQ(state["frame"], 0);
    EXPECT_EQ(game.finish(), 0);
}

TEST(Driver, StepsAdvancesAndWaitsOnPredicates) {
    DriverProcess game({"--data-dir", freshDataDir("driver-step"), "--seed", "1", "--frame-time", "0.02"});
    EXPECT_EQ(game.request({{"cmd", "step"}, {"frames", 10}})["frame"], 10);
    Json a = game.request({{"cmd", "advance"}, {"seconds", 1.0}});
    EXPECT_EQ(a["frame"], 60);
    a = game.request({{"cmd", "until"}, {"predicate", {{"scene", "MainMenu"}}}, {"timeout", 5}});
    EXPECT_EQ(a["met"], true);
    EXPECT_EQ(a["frame"], 60); // held already: no frame run
    a = game.request({{"cmd", "until"}, {"predicate", {{"scene", "NoSuchScene"}}}, {"timeout", 0.5}});
    EXPECT_EQ(a["met"], false);
    EXPECT_EQ(a["frame"], 85);
    Json found = game.request({{"cmd", "find"}, {"path", "GameManager"}});
    EXPECT_EQ(found["exists"], true);
    EXPECT_EQ(game.request({{"cmd", "find"}, {"path", "Nothing/Here"}})["exists"], false);
    EXPECT_EQ(game.request({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(game.finish(), 0);
}

TEST(Driver, TwoRunsWithTheSameSeedAndRequestsAnswerByteForByteTheSame) {
    const std::vector<std::string> requests = {
        R"({"cmd":"state"})",
        R"({"cmd":"step","frames":17})",
        R"({"cmd":"touch","phase":"down","x":0.5,"y":0.5,"id":0})",
        R"({"cmd":"advance","seconds":2.5})",
        R"({"cmd":"touch","phase":"up","x":0.5,"y":0.5,"id":0})",
        R"({"cmd":"key","key":"space","phase":"down"})",
        R"({"cmd":"step","frames":3})",
        R"({"cmd":"find","path":"GameManager"})",
        R"({"cmd":"prefs"})",
        R"({"cmd":"state"})",
    };
    auto run = [&](const std::string& dir) {
        DriverProcess game({"--data-dir", freshDataDir(dir), "--seed", "42"});
        std::string all;
        for (const auto& r : requests)
            all += game.send(r) + "\n";
        EXPECT_EQ(game.finish(), 0);
        return all;
    };
    const std::string first = run("driver-det-a");
    const std::string second = run("driver-det-b");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}
