// The revolver played in a whole in-process run, the player's chamber and pulls clicked
// through the driver: the first pull empty, bulletSlot 1's second pull, the chamber timer
// and the taps after it, the cheat, the guards at the time-out with one warning, and one
// blood pool under a fallen head.
#include <gtest/gtest.h>

#include "modes/roulette/game_controller.h"
#include "modes/roulette/roulette_mode.h"
#include "modes/support/mode_run.h"

namespace {

using eng::Json;
using RussianRoulette::GameController;
using testing_support::ModeRun;

// The limit for each wait, 90 s at 60 frames a second, so a game that stalls fails the test rather
// than hanging it.
constexpr int kMaxFrames = 60 * 90;

// Wraps one run of the mode. Tests read its state as JSON from mode() and act through run.run, the
// driver underneath that takes clicks and requests.
struct Roulette {
    ModeRun run;
    explicit Roulette(const std::string& name, uint64_t seed)
        : run(name, testing_support::ModeRunDef(RussianRoulette::kSceneName, seed)) {}
    // Dereferences the controller without a check, so call it only after untilReady has succeeded.
    GameController& game() { return *GameController::I(); }
    Json mode() { return run.mode(); }
    template <typename P> bool until(P&& p) { return run.untilMode(p, kMaxFrames); }
    std::string clickChamber(int k) { return run.run.click("*/imgSlot" + std::to_string(k)); }
    // The turns begin once the chosen chamber's reload has played.
    bool untilTurns() {
        return until([](const Json& m) { return m["isPlaying"] == true && m["whoseTurn"] != "none"; });
    }
    // Pulls whenever the button shows, until the attempt ends; who was shot first.
    std::string pullUntilTheEnd() {
        // The state is read afresh each frame and End is tested before the button, so no pull is
        // clicked once the attempt is over. The opponent pulls without help while the frames pass.
        for (int i = 0; i < kMaxFrames; ++i) {
            const Json m = mode();
            if (m["gameState"] == "End") break;
            if (m["shootButton"] == true) {
                EXPECT_EQ(run.run.click("*/buttonShoot"), "");
            }
            run.frames(1);
        }
        const Json people = mode()["contestants"];
        // The player is looked at first, so the player would be named if both were dead.
        return people["player"]["alive"] == false ? "player"
                                                  : (people["opponent"]["alive"] == false ? "opponent" : "");
    }
    // A sound that has not played has no entry and counts as 0.
    int sound(const char* name) { return mode()["sounds"].value(name, 0); }
};

TEST(RoulettePlay, TheFirstPullOfEveryGameClicksEmpty) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Roulette r("roulette-first-" + std::to_string(seed), seed);
        ASSERT_TRUE(r.run.play());
        ASSERT_EQ(r.clickChamber(static_cast<int>(seed % 6)), "");
        ASSERT_TRUE(r.untilTurns());
        const Json first = r.mode();
        EXPECT_EQ(first["turnText"], "Turn\n1");
        // Ends as soon as one empty pull has been counted, whoever made it. When the opponent
        // starts, the button stays hidden and the loop only steps frames.
        for (int i = 0; i < kMaxFrames && r.mode()["bulletIndex"] == 0; ++i) {
            if (r.mode()["shootButton"] == true) r.run.run.click("*/buttonShoot");
            r.run.frames(1);
        }
        const Json m = r.mode();
        EXPECT_EQ(m["bulletIndex"], 1);
        EXPECT_EQ(m["contestants"]["player"]["alive"], true);
        EXPECT_EQ(m["contestants"]["opponent"]["alive"], true);
        EXPECT_EQ(m["turnText"], "Turn\n2");
        // The empty click has its own sound, gunShoot2; a fired shot plays gunShoot1.
        EXPECT_EQ(r.sound("gunShoot2"), 1);
    }
}

TEST(RoulettePlay, WithBulletSlotOneTheSecondPullKillsWhoeverDidNotStart) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Roulette r("roulette-slot1-" + std::to_string(seed), seed);
        ASSERT_TRUE(r.run.untilReady());
        // Set between ready and play, so this slot replaces the drawn one for the game about to
        // start.
        r.game().rules.bulletSlot = 1;
        ASSERT_TRUE(r.run.play());
        ASSERT_EQ(r.clickChamber(3), "");
        ASSERT_TRUE(r.untilTurns());
        // Read before any pull, because whoseTurn changes with each one.
        const std::string starter = r.mode()["whoseTurn"];
        const std::string shot = r.pullUntilTheEnd();
        // Pull 1 is the starter's and empty; pull 2 belongs to the other side and fires. The fatal
        // pull is not counted, so bulletIndex stays at 1.
        EXPECT_EQ(shot, starter == "player" ? "opponent" : "player");
        EXPECT_EQ(r.mode()["bulletIndex"], 1);
        EXPECT_EQ(r.sound("gunShoot1"), 1);
        const char* popup = shot == "player" ? "FailPopup" : "CompletePopup";
        // The popup may come a little after the End state, so it gets up to 2 s to appear.
        EXPECT_TRUE(r.run.run.until([&] { return r.run.run.shown(popup); }, 2)) << popup;
    }
}

TEST(RoulettePlay, NoChoiceInFiveSecondsLoadsADrawnChamberAndLaterTapsDoNothing) {
    Roulette r("roulette-timer", 7);
    ASSERT_TRUE(r.run.play());
    Json m = r.mode();
    EXPECT_EQ(m["chambers"]["shown"], true);
    EXPECT_EQ(m["chambers"]["tutorial"], true) << "the tutorial shows until the first choice";
    // Stops just short of the 5 s limit; the 0.2 s step further down carries the clock past it to
    // 5.1 s.
    r.run.run.request({{"cmd", "advance"}, {"seconds", 4.9}});
    EXPECT_EQ(r.mode()["chambers"]["done"], false);
    EXPECT_EQ(r.mode()["loadedChamber"], -1);
    r.run.run.request({{"cmd", "advance"}, {"seconds", 0.2}});
    m = r.mode();
    EXPECT_EQ(m["chambers"]["done"], true);
    const int chosen = m["chambers"]["chosen"].get<int>();
    ASSERT_GE(chosen, 0);
    ASSERT_LT(chosen, 6);
    // The timer's choice must also reach the gun, the visible bullet and the sound, not just the
    // panel.
    EXPECT_EQ(m["loadedChamber"], chosen);
    EXPECT_EQ(r.run.run.request({{"cmd", "find"}, {"path", "*/Bullet" + std::to_string(chosen)}})["active"],
              true);
    EXPECT_EQ(r.sound("insertBullet"), 1);
    // The panel fades away; a tap now, or once it has gone, loads nothing else.
    r.clickChamber((chosen + 1) % 6);
    // Half a second is enough for the fade to finish, so the next click has to fail. The tap
    // before it may or may not land, which is why its result is not checked.
    r.run.run.request({{"cmd", "advance"}, {"seconds", 0.5}});
    EXPECT_NE(r.clickChamber((chosen + 2) % 6), "") << "the panel is gone";
    m = r.mode();
    EXPECT_EQ(m["loadedChamber"], chosen);
    EXPECT_EQ(m["chambers"]["chosen"], chosen);
    EXPECT_EQ(r.sound("insertBullet"), 1);
    EXPECT_EQ(m["chambers"]["tutorial"], false);
}

TEST(RoulettePlay, ASecondTapOnTheChambersDoesNothing) {
    Roulette r("roulette-second-tap", 8);
    ASSERT_TRUE(r.run.play());
    ASSERT_EQ(r.clickChamber(2), "");
    // Whether this click lands is left open; what counts is that chamber 2 stays loaded and only
    // one bullet is inserted.
    r.clickChamber(4); // the panel is still fading out
    r.run.frames(30);
    const Json m = r.mode();
    EXPECT_EQ(m["loadedChamber"], 2);
    EXPECT_EQ(m["chambers"]["clicked"], true);
    EXPECT_EQ(m["chambers"]["done"], false) << "a tap stops the timer";
    EXPECT_EQ(r.sound("insertBullet"), 1);
}

TEST(RoulettePlay, WithTheCheatThePlayersPullsClickEmptyAndTheOpponentsNextPullFires) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Roulette r("roulette-cheat-" + std::to_string(seed), seed);
        ASSERT_TRUE(r.run.untilReady());
        r.game().rules.bulletSlot = 1;
        // Switched on after the run is ready, since loading the rules clears neverDie.
        r.game().OnCheat();
        ASSERT_TRUE(r.run.play());
        ASSERT_EQ(r.clickChamber(0), "");
        ASSERT_TRUE(r.untilTurns());
        const std::string starter = r.mode()["whoseTurn"];
        EXPECT_EQ(r.pullUntilTheEnd(), "opponent");
        // The player's pull at the fatal count clicked empty when the player went second.
        EXPECT_EQ(r.mode()["bulletIndex"], starter == "player" ? 1 : 2);
        EXPECT_TRUE(r.run.run.until([&] { return r.run.run.shown("CompletePopup"); }, 2));
    }
}

TEST(RoulettePlay, WaitingOutTheTurnClockIsAnsweredByTheGuardsWithOneWarning) {
    Roulette r("roulette-timeout", 5);
    ASSERT_TRUE(r.run.play());
    ASSERT_EQ(r.clickChamber(1), "");
    // Pull on the opponent's turns only; wait on the player's.
    ASSERT_TRUE(r.until([](const Json& m) { return m["shootButton"] == true; }));
    // The two readings lie either side of the warning. A frame is about 0.017 s, so the first
    // reading at or below 6.25 is still above 6.2.
    ASSERT_TRUE(r.until([](const Json& m) { return m["currentTime"].get<double>() <= 6.25; }));
    EXPECT_EQ(r.sound("countdown"), 0);
    ASSERT_TRUE(r.until([](const Json& m) { return m["currentTime"].get<double>() <= 6.1; }));
    EXPECT_EQ(r.sound("countdown"), 1) << "the warning at 6.2 s left";
    ASSERT_TRUE(r.until([](const Json& m) { return m["gameState"] == "End"; }));
    const Json m = r.mode();
    EXPECT_EQ(m["contestants"]["player"]["alive"], false);
    EXPECT_EQ(m["shootButton"], false);
    // Still one at the end: the warning must not repeat in the seconds that remain.
    EXPECT_EQ(r.sound("countdown"), 1);
    EXPECT_GE(r.sound("rifle"), 1) << "the guards fire";
    EXPECT_EQ(r.sound("gunShoot1"), 0) << "no pull fired";
    EXPECT_TRUE(r.run.run.until([&] { return r.run.run.shown("FailPopup"); }, 2));
}

TEST(RoulettePlay, AFallenHeadSpreadsOneBloodPool) {
    Roulette r("roulette-pool", 2);
    ASSERT_TRUE(r.run.untilReady());
    // Slot 1 ends the game on the second pull. Either side may fall, so the checks follow whoever
    // was shot.
    r.game().rules.bulletSlot = 1;
    ASSERT_TRUE(r.run.play());
    ASSERT_EQ(r.clickChamber(5), "");
    ASSERT_TRUE(r.untilTurns());
    const std::string shot = r.pullUntilTheEnd();
    // The name is used as a key below, so a game that ended with nobody shot has to stop here.
    ASSERT_FALSE(shot.empty());
    // Gives the head time to fall and bounce, so that extra pools from later strikes would be
    // counted.
    r.run.run.request({{"cmd", "advance"}, {"seconds", 3}});
    const Json head = r.mode()["contestants"][shot];
    EXPECT_EQ(head["headGrounded"], true);
    EXPECT_EQ(head["pools"], 1);
}

} // namespace
