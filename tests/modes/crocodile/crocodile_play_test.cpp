// The crocodile played in a whole in-process run, the player's taps going through the
// driver at the teeth's screen points: the deal on the counters, the taps that must do
// nothing, the clock that runs out (the guards shoot, the warning once), a bad tooth's
// bite, a computer contestant bitten, and the cheat's tint until the next set-up.
#include <gtest/gtest.h>

#include "modes/crocodile/crocodile_mode.h"
#include "modes/crocodile/game_controller.h"
#include "modes/support/mode_run.h"

namespace {

using CrocodileDentist::GameController;
using eng::Json;
using testing_support::ModeRun;

constexpr int kMaxFrames = 60 * 40;

struct Croc {
    ModeRun run;
    explicit Croc(const std::string& name, uint64_t seed)
        : run(name, testing_support::ModeRunDef(CrocodileDentist::kSceneName, seed)) {}
    // Call this only once the scene is up, since the instance is dereferenced unchecked; the tests
    // here wait for untilReady() first.
    GameController& game() { return *GameController::I(); }
    Json mode() { return run.mode(); }
    // Runs frames until the mode's state satisfies p (false after kMaxFrames).
    template <typename P> bool until(P&& p) { return run.untilMode(p, kMaxFrames); }
    // All three conditions have to hold in the same frame. The close-up matters because tap() aims
    // at the tooth's current screen point, which depends on the camera.
    bool playersChoice() {
        return until([](const Json& m) {
            return m["whoseTurn"] == "player" && m["waitForUserInput"] == true && m["camera"] == "closeUp";
        });
    }
    // A touch down and up on the tooth where the state says it is on screen.
    void tap(int tooth) {
        // The point is read once and used for both touches, so down and up land on the same spot
        // even if the camera moves in between. The index must be a real tooth: a -1 from
        // toothWhere() would turn into a huge size_t here.
        const Json t = mode()["teeth"][static_cast<size_t>(tooth)];
        const eng::Vec2 at{t["screen"][0].get<float>(), t["screen"][1].get<float>()};
        run.touch("down", at);
        run.frames(2);
        run.touch("up", at);
        run.frames(2);
    }
    // The first tooth still up that is (or is not) safe, or -1.
    int toothWhere(bool safe) {
        // The Json(...) copy is needed: mode() returns a temporary, and a range-for over a
        // reference into it would outlive it. The copy itself lives as long as the loop.
        for (const Json& t : Json(mode()["teeth"]))
            if (t["safe"] == safe && t["used"] == false) return t["index"].get<int>();
        return -1;
    }
    int usedTeeth() {
        int n = 0;
        for (const Json& t : Json(mode()["teeth"]))
            n += t["used"] == true ? 1 : 0;
        return n;
    }
    // A sound with no entry yet counts as 0, so a test can ask for it before it has played.
    int sound(const char* name) { return mode()["sounds"].value(name, 0); }
    bool playerRunning() {
        for (const Json& c : Json(mode()["contestants"]))
            if (c["isAi"] == false) return c["running"].get<bool>();
        return false;
    }
};

// A seed whose player sits first (seat 0) or later in the turns.
uint64_t seedWithPlayer(bool first) {
    // Each seed gets a whole run of its own, torn down before the next. The caller then starts a
    // fresh run with the seed returned, which relies on the same seed giving the same seat.
    for (uint64_t seed = 1; seed < 64; ++seed) {
        Croc c("croc-seat", seed);
        if (!c.run.untilReady()) continue;
        // Comparing the two booleans serves both requests: with first false, seat 2 gives false ==
        // false and the seed is taken, while seat 0 gives true == false and the search goes on.
        if ((c.mode()["seat"] == 0) == first) return seed;
    }
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // seed 1 handed back to let the caller carry on.
    ADD_FAILURE() << "no seed seats the player " << (first ? "first" : "later");
    return 1;
}

TEST(CrocodilePlay, TwelveTeethStartTheCountersAtEightSafeAndFourBad) {
    Croc c("croc-deal", 4);
    ASSERT_TRUE(c.run.untilReady());
    const Json m = c.mode();
    EXPECT_EQ(m["teeth"].size(), 12u);
    EXPECT_EQ(m["correctCount"], 8);
    EXPECT_EQ(m["wrongCount"], 4);
    // The labels are checked apart from the state, so a correct count that never reached the
    // screen would still fail.
    EXPECT_EQ(c.run.run.request({{"cmd", "find"}, {"path", "*/SafeTeeth/number"}})["text"], "8");
    EXPECT_EQ(c.run.run.request({{"cmd", "find"}, {"path", "*/BadTeeth/number"}})["text"], "4");
    EXPECT_EQ(m["jaw"], "open");
    EXPECT_EQ(m["camera"], "overview");
}

// Each case brings about a moment, taps a tooth, and checks the tap changed nothing.
struct IgnoredTap {
    // The name picks the branch in the test body and also becomes the test's suffix, so it must be
    // unique and made of letters, digits or underscores. A name the first two branches don't know
    // falls into the last one.
    const char* name;
    bool playerFirst;
};

class CrocodileIgnoredTaps : public ::testing::TestWithParam<IgnoredTap> {};

TEST_P(CrocodileIgnoredTaps, DoesNothing) {
    const std::string name = GetParam().name;
    Croc c("croc-tap-" + name, seedWithPlayer(GetParam().playerFirst));
    ASSERT_TRUE(c.run.play());
    if (name == "DuringAComputerTurn") {
        // The player sits later here, so turn 0 belongs to a computer contestant and the tap
        // arrives while that turn is running.
        ASSERT_TRUE(c.until([](const Json& m) { return m["whoseTurn"] == "opponent"; }));
        c.tap(c.toothWhere(true));
        EXPECT_FALSE(c.playerRunning());
        ASSERT_TRUE(c.until([](const Json& m) { return m["turn"] == 1; }));
        // The computer's own press accounts for the one used tooth; had the tap counted as well,
        // there would be two.
        EXPECT_EQ(c.usedTeeth(), 1) << "only the computer pressed a tooth";
    } else if (name == "OnAToothAlreadyPressed") {
        ASSERT_TRUE(c.playersChoice());
        int used = -1;
        for (const Json& t : Json(c.mode()["teeth"]))
            if (t["used"] == true) used = t["index"].get<int>();
        // With the player seated later, an opponent has pressed a tooth before the player may
        // choose. Without one, the tap below would test nothing.
        ASSERT_GE(used, 0);
        const int before = c.usedTeeth();
        c.tap(used);
        // Ten frames give a wrongly accepted tap time to show, as a run towards the tooth or an
        // end to the wait for input.
        c.run.frames(10);
        EXPECT_EQ(c.mode()["waitForUserInput"], true);
        EXPECT_FALSE(c.playerRunning());
        EXPECT_EQ(c.usedTeeth(), before);
    } else { // a second tap while the player walks to the first tooth
        ASSERT_TRUE(c.playersChoice());
        const int first = c.toothWhere(true);
        c.tap(first);
        // Makes sure the first tap was taken and the walk is under way; otherwise the second tap
        // would be an ordinary first choice.
        ASSERT_TRUE(c.playerRunning());
        int second = -1;
        for (const Json& t : Json(c.mode()["teeth"]))
            if (t["used"] == false && t["index"] != first) second = t["index"].get<int>();
        c.tap(second);
        // The player sits first, so turn 1 means the player's own turn 0 is over and its press has
        // been counted.
        ASSERT_TRUE(c.until([](const Json& m) { return m["turn"] == 1; }));
        EXPECT_EQ(c.mode()["teeth"][static_cast<size_t>(first)]["used"], true);
        EXPECT_EQ(c.mode()["teeth"][static_cast<size_t>(second)]["used"], false);
        EXPECT_EQ(c.usedTeeth(), 1);
    }
    EXPECT_NE(c.mode()["gameState"], "End");
}

// The first two cases need a computer to move before the player. The last needs the player on turn
// 0, so that exactly one used tooth is expected afterwards.
INSTANTIATE_TEST_SUITE_P(Cases, CrocodileIgnoredTaps,
                         ::testing::Values(IgnoredTap{"DuringAComputerTurn", false},
                                           IgnoredTap{"OnAToothAlreadyPressed", false},
                                           IgnoredTap{"SecondTapWhileWalking", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CrocodilePlay, NotTappingInTenSecondsLosesWithNoToothPressedAndOneWarning) {
    Croc c("croc-timeout", seedWithPlayer(true));
    ASSERT_TRUE(c.run.play());
    ASSERT_TRUE(c.playersChoice());
    // This wait and the next bracket the six-second mark. At 60 frames a second a frame takes
    // about 0.017 s, so the first stops between 6.03 and 6.05, just before the warning is due, and
    // the second just after it.
    ASSERT_TRUE(c.until([](const Json& m) { return m["timeLeft"].get<double>() <= 6.05; }));
    EXPECT_EQ(c.sound("cooldown"), 0);
    ASSERT_TRUE(c.until([](const Json& m) { return m["timeLeft"].get<double>() <= 5.9; }));
    EXPECT_EQ(c.sound("cooldown"), 1) << "the warning sounds at six seconds left";
    ASSERT_TRUE(c.until([](const Json& m) { return m["gameState"] == "End"; }));
    const Json m = c.mode();
    EXPECT_EQ(c.usedTeeth(), 0);
    EXPECT_EQ(m["player"]["alive"], false);
    // Still one at the end, so the warning did not repeat during the last six seconds.
    EXPECT_EQ(c.sound("cooldown"), 1);
    // More than one shot is allowed, but the death sound must come exactly once.
    EXPECT_GE(c.sound("shot"), 1) << "the guards shoot";
    EXPECT_EQ(c.sound("dead"), 1);
    EXPECT_EQ(m["camera"], "overview");
    // The popup may come up some time after the state turns to End, so it is waited for and not
    // checked at once.
    EXPECT_TRUE(c.run.run.until([&] { return c.run.run.shown("FailPopup"); }, 2));
}

TEST(CrocodilePlay, ABadToothBitesThePlayerAndLoses) {
    Croc c("croc-bite", seedWithPlayer(true));
    ASSERT_TRUE(c.run.play());
    ASSERT_TRUE(c.playersChoice());
    c.tap(c.toothWhere(false));
    ASSERT_TRUE(c.until([](const Json& m) { return m["jaw"] == "shut"; }));
    Json m = c.mode();
    // Four bad teeth were dealt and one has been pressed, which leaves three.
    EXPECT_EQ(m["wrongCount"], 3);
    EXPECT_EQ(m["player"]["alive"], false);
    EXPECT_EQ(c.sound("bite"), 1);
    EXPECT_EQ(m["banner"], "") << "the turn's banner goes with the bite";
    EXPECT_EQ(m["gameState"], "Play") << "the result comes a second after the bite";
    ASSERT_TRUE(c.until([](const Json& s) { return s["gameState"] == "End"; }));
    EXPECT_TRUE(c.run.run.until([&] { return c.run.run.shown("FailPopup"); }, 2));
    EXPECT_FALSE(c.run.run.shown("CompletePopup"));
}

TEST(CrocodilePlay, AComputerContestantLeftOnlyBadTeethIsBittenAndThePlayerWins) {
    Croc c("croc-bot-bitten", seedWithPlayer(false));
    // The rules are changed between ready and play, so the teeth are gone before the first
    // contestant chooses.
    ASSERT_TRUE(c.run.untilReady());
    // Only bad teeth left: the first computer contestant must press one.
    for (int t = 0; t < 12; ++t)
        if (c.game().rules.isSafe(t)) c.game().rules.HideTeeth(t);
    ASSERT_TRUE(c.run.play());
    ASSERT_TRUE(c.until([](const Json& m) { return m["gameState"] == "End"; }));
    EXPECT_EQ(c.mode()["player"]["alive"], true);
    // One bad tooth of four was pressed, so the game ended on the first bite, before the player's
    // turn came.
    EXPECT_EQ(c.mode()["wrongCount"], 3);
    EXPECT_TRUE(c.run.run.until([&] { return c.run.run.shown("CompletePopup"); }, 2));
}

TEST(CrocodilePlay, TheCheatTintsTheBadTeethRedUntilTheNextSetUp) {
    Croc c("croc-cheat", 6);
    ASSERT_TRUE(c.run.untilReady());
    c.game().OnCheat();
    c.run.frames(12);
    // The comparison works both ways: a bad tooth left untinted fails, and so does a safe one
    // turned red.
    for (const Json& t : Json(c.mode()["teeth"]))
        EXPECT_EQ(t["red"], !t["safe"].get<bool>()) << "tooth " << t["index"];
    // No frames are run after this call, so the tint has to be gone as soon as it returns.
    c.game().Initialize();
    for (const Json& t : Json(c.mode()["teeth"]))
        EXPECT_EQ(t["red"], false) << "tooth " << t["index"];
}

} // namespace
