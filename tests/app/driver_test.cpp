/*
 * Starts the game as a separate process and feeds it one request per line, checking the JSON
 * answers and that game time moves only when a request asks for it. Raw lines go through send,
 * which hands back the answer's text for malformed input and byte comparison, while request takes
 * and returns JSON. Each test uses a fresh data directory, so no save carries over, and ends with
 * finish, which must give 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

// All the bad lines go to the same process, so one that upset the parser or moved the clock would
// show in a later answer or in the final state.
TEST(Driver, BadRequestsAnswerOkFalseWithAClearErrorAndTheGameGoesOn) {
    DriverProcess game({"--data-dir", freshDataDir("driver-bad"), "--seed", "1"});
    struct Case {
        std::string line;
        std::string errorHas;
    };
    // Each row names a piece of the error it must cause, so a refusal for the wrong reason fails
    // too. Limits are tried from just outside: 100001 frames against 100000, 3601 seconds against
    // 3600, and a pad of 1048576 characters that the JSON around it takes over the line limit.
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
        // Unreadable lines holding UTF-8: the parser's message quotes part of a character.
        {"\xE2\x80\x9C"
         "cmd\xE2\x80\x9D",
         "not JSON"},
        {"\xC3\xA9", "not JSON"},
        {R"({"cmd": )"
         "\xC3\xA9}",
         "not JSON"},
        {R"({"cmd":"state"} )"
         "\xC3\xA9",
         "not JSON"},
        {"\xFF\xFE\xC3", "not JSON"},
        // Deeper than a request may nest, and an until whose path nests 100,000 deep.
        {R"({"cmd":"state","x":)" + std::string(65, '[') + std::string(65, ']') + "}", "deeper than 64"},
        {R"({"cmd":"until","timeout":1,"predicate":{"path":)" + std::string(100000, '[') +
             std::string(100000, ']') + "}}",
         "deeper than 64"},
        {std::string(R"({"cmd":"state","pad":")") + std::string(1 << 20, 'x') + "\"}", "longer than 1048576"},
        // An hour of work for one line is refused with its bound.
        {R"({"cmd":"step","frames":100001})", "from 1 to 100000"},
        {R"({"cmd":"step","frames":0})", "from 1 to 100000"},
        {R"({"cmd":"advance","seconds":3601})", "3600"},
        {R"({"cmd":"advance","seconds":0})", "above 0"},
        {R"({"cmd":"until","predicate":{"scene":"MainMenu"},"timeout":1000000})", "3600"},
        {R"({"cmd":"joystick","x":2,"y":0})", "'x' must be from -1"},
        {R"({"cmd":"joystick","x":0.5,"y":0.5})", "no on-screen joystick"},
    };
    for (const Case& c : cases) {
        // Some lines are over 100,000 characters long, so failure messages quote only the start.
        const std::string shown = c.line.substr(0, 80);
        const std::string raw = game.send(c.line);
        auto answer = eng::parseJson(raw);
        // Has to end the test on failure, because the checks below dereference the parsed answer.
        ASSERT_TRUE(answer) << shown << " -> " << raw;
        EXPECT_EQ((*answer)["ok"], false) << shown;
        EXPECT_NE((*answer)["error"].get<std::string>().find(c.errorHas), std::string::npos)
            << shown << " -> " << raw.substr(0, 200);
    }
    // Still running, and time did not move.
    Json state = game.request({{"cmd", "state"}});
    EXPECT_EQ(state["ok"], true);
    // Frame 0 shows that none of the refused step, advance and until requests ran part of its work
    // first.
    EXPECT_EQ(state["frame"], 0);
    EXPECT_EQ(game.finish(), 0);
}

// Random bytes, many of them UTF-8, as a fuzzer would send: every answer is one JSON line.
TEST(Driver, EveryLineGetsAJsonAnswerWhateverItsBytes) {
    DriverProcess game({"--data-dir", freshDataDir("driver-bytes"), "--seed", "1"});
    eng::Random r(25);
    // The eighth piece is the first three bytes of a four-byte UTF-8 character, so it is broken
    // wherever it lands. No piece holds a newline, so a built line stays one request with one
    // answer.
    const char* pieces[] = {"{", "}", "\"cmd\"", ":", "\"", "\xC3\xA9", "\xE2\x80\x9C", "\xF0\x9F\x8E",
                            "[", ",", "\\",      "x"};
    for (int i = 0; i < 300; ++i) {
        std::string line;
        for (int k = r.range(1, 12); k > 0; --k)
            line += pieces[r.range(0, static_cast<int>(std::size(pieces)))];
        const std::string raw = game.send(line);
        ASSERT_TRUE(eng::parseJson(raw)) << line << " -> " << raw;
    }
    EXPECT_EQ(game.request({{"cmd", "state"}})["ok"], true);
    EXPECT_EQ(game.finish(), 0);
}

// At 0.02 s a frame the counts can be worked out: 10 steps, then 1.0 / 0.02 = 50 more make 60, and
// the wait that times out after 0.5 s adds 25, making 85.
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
    // Each run has its own directory, since a save left by the first would change what the second
    // starts from.
    auto run = [&](const std::string& dir) {
        DriverProcess game({"--data-dir", freshDataDir(dir), "--seed", "42"});
        std::string all;
        for (const auto& r : requests)
            all += game.send(r) + "\n";
        // EXPECT, not ASSERT: googletest's ASSERT macros return no value, which does not compile
        // in a lambda returning a string.
        EXPECT_EQ(game.finish(), 0);
        return all;
    };
    const std::string first = run("driver-det-a");
    const std::string second = run("driver-det-b");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}
