// The marbles rules in a whole in-process run: the goal force and the one-second rest, how a
// match is won and lost, the clock's end, the hand text, the banner and the hint, and the
// throw played with touches.
#include <gtest/gtest.h>

#include "marbles_run.h"
#include "modes/marbles/input_manager.h"
#include "modes/marbles/player_controller.h"

using namespace marbles_test;
using ShootingMarble::Def;
using ShootingMarble::GameState;
using ShootingMarble::MarbleController;

namespace {

// Hands too big to run out and a clock too long to end: only the shots matter.
Def endless() {
    Def d;
    d.marbleNumber = 400;
    d.gameDuration = 100000;
    return d;
}

// Until the marble of this turn waits at the start point, whoever's turn it is.
bool untilMarbleWaits(MarblesRun& r, double seconds = 20) {
    return r.run.until(
        [&] {
            const MarbleController* m = r.marble();
            return m && m->Waiting();
        },
        seconds);
}

TEST(MarblesGoal, AtLeastNinetyFiveOfAHundredGoalForcesRestInTheHole) {
    Def def = endless();
    def.enemyWinPercentage = 100; // both sides shoot the goal force
    MarblesRun r("marbles-goal-force", def, 11);
    ASSERT_TRUE(r.play());
    int scored = 0;
    for (int shot = 0; shot < 100; ++shot) {
        ASSERT_TRUE(untilMarbleWaits(r)) << "shot " << shot;
        MarbleController* m = r.marble();
        if (r.game()->playerTurn) m->Shoot(r.game()->GetForceWin());
        ASSERT_TRUE(r.run.until([&] { return m->shooted; }, 3));
        r.run.until([&] { return m->scored; }, 6);
        scored += m->scored ? 1 : 0;
    }
    EXPECT_GE(scored, 95);
}

TEST(MarblesGoal, AMarbleThatRollsAcrossTheHoleScoresNothing) {
    Def def = endless();
    def.minEnemyForce = def.maxEnemyForce = {0, 0, 0.5f}; // the opponent dribbles off its peg
    def.enemyWinPercentage = 0;
    MarblesRun r("marbles-roll-through", def);
    ASSERT_TRUE(r.play());
    ASSERT_TRUE(r.untilPlayersShot());
    MarbleController* m = r.marble();
    // Low and fast: it runs along the dirt and over the mouth of the hole.
    m->Shoot({0, 0, 30});
    bool wasIn = false;
    r.run.until(
        [&] {
            wasIn = wasIn || m->inGoal;
            return false;
        },
        4);
    EXPECT_TRUE(wasIn) << "it crossed the goal";
    EXPECT_FALSE(m->scored);
    EXPECT_FALSE(m->inGoal);
    EXPECT_EQ(r.game()->collections, 0);
    EXPECT_GT(m->object()->position().z, def.holeDistance);
}

TEST(MarblesGoal, AMarbleFlickedOverABoardStillSettlesAndTheTurnPasses) {
    Def def = endless();
    MarblesRun r("marbles-over-board", def);
    ASSERT_TRUE(r.play());
    ASSERT_TRUE(r.untilPlayersShot());
    MarbleController* m = r.marble();
    m->Shoot({-40, 12, 12}); // hard to the left, up over the board
    ASSERT_TRUE(r.untilNextTurn(12));
    EXPECT_LT(m->object()->position().x, -1.7f) << "it left the alley";
    EXPECT_GT(m->object()->position().y, -0.2f) << "and lies on the yard";
}

struct EndingCase {
    const char* what;
    bool playerScores; // the player's one marble rests in the hole
    bool win;
};

class MarblesEmptyHand : public ::testing::TestWithParam<EndingCase> {};

TEST_P(MarblesEmptyHand, WhoeverMustShootWithAnEmptyHandLoses) {
    Def def;
    def.marbleNumber = 1;
    def.enemyWinPercentage = 0;
    def.minEnemyForce = def.maxEnemyForce = {0, 2, 4}; // short of the hole
    MarblesRun r("marbles-empty-hand", def);
    ASSERT_TRUE(r.play());
    ASSERT_TRUE(r.untilPlayersShot());
    if (GetParam().playerScores) {
        // The field comes back to the hand: one more shot for the player, a miss this time.
        r.marble()->Shoot(r.game()->GetForceWin());
        ASSERT_TRUE(r.run.until([&] { return r.game()->collections == 1; }, 8));
        EXPECT_EQ(r.game()->playerScore, 1);
        ASSERT_TRUE(r.untilPlayersShot());
    }
    r.marble()->Shoot({0, 2, 4});
    ASSERT_TRUE(r.run.until([&] { return r.game()->gameState == GameState::End; }, 20)) << GetParam().what;
    EXPECT_EQ(r.game()->playerScore, 0);
    EXPECT_EQ(r.game()->enemyScore, 0);
    // The guard's bullet lands on the loser; the result follows three seconds on.
    ASSERT_TRUE(r.run.until([&] { return r.game()->ResultReported(); }, 4));
    const bool playerAlive = r.game()->player->alive(), enemyAlive = r.game()->enemy->alive();
    EXPECT_EQ(playerAlive, GetParam().win) << GetParam().what;
    EXPECT_EQ(enemyAlive, !GetParam().win) << GetParam().what;
    EXPECT_TRUE(r.game()->deathCamOn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarblesEmptyHand,
    ::testing::Values(EndingCase{"both miss: the player's hand is empty first", false, false},
                      EndingCase{"the player takes the field: the opponent runs out", true, true}));

struct ClockCase {
    int player, enemy;
    bool win;
};

class MarblesClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(MarblesClock, AtTimeOutOnlyMoreMarblesThanTheOpponentWins) {
    Def def;
    def.gameDuration = 2;
    MarblesRun r("marbles-clock", def);
    ASSERT_TRUE(r.play());
    r.game()->playerScore = GetParam().player;
    r.game()->enemyScore = GetParam().enemy;
    ASSERT_TRUE(r.run.until([&] { return r.game()->gameState == GameState::End; }, 3));
    EXPECT_EQ(r.game()->timeLeft, 0);
    ASSERT_TRUE(r.run.until([&] { return r.game()->ResultReported(); }, 4));
    EXPECT_EQ(r.game()->player->alive(), GetParam().win);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarblesClock,
                         ::testing::Values(ClockCase{4, 3, true}, ClockCase{3, 3, false},
                                           ClockCase{2, 3, false}));

TEST(MarblesClock, TheClocksEndWaitsForARunningCollection) {
    Def def;
    def.gameDuration = 2;
    MarblesRun r("marbles-clock-collect", def);
    ASSERT_TRUE(r.play());
    r.game()->playerScore = 9;
    ASSERT_TRUE(r.run.until([&] { return r.game()->timeLeft < 0.5f; }, 3));
    r.game()->collectTime = 1.5f; // a flight to the side still under way
    ASSERT_TRUE(r.run.until([&] { return r.game()->timeLeft <= 0; }, 1));
    r.frames(30);
    EXPECT_EQ(r.game()->gameState, GameState::Play) << "the collection is still flying";
    ASSERT_TRUE(r.run.until([&] { return r.game()->gameState == GameState::End; }, 1.5));
    EXPECT_LE(r.game()->collectTime, 0);
}

TEST(MarblesHud, TheHandTextTurnsRedAtOneAndTheHintComesBeforeTheBanner) {
    Def def;
    def.marbleNumber = 3;
    def.enemyWinPercentage = 0;
    def.minEnemyForce = def.maxEnemyForce = {1.5f, 2, 5}; // off to the side
    MarblesRun r("marbles-hud", def);
    ASSERT_TRUE(r.play());
    eng::Json m = r.mode();
    EXPECT_EQ(m["handText"], "YOUR MARBLE: <color=lime>2</color>");
    EXPECT_TRUE(m["tutorial"]) << "the first turn shows the hint";
    EXPECT_FALSE(m["banner"]);
    ASSERT_TRUE(r.untilPlayersShot());
    r.marble()->Shoot({-1.5f, 2, 5});
    ASSERT_TRUE(r.untilNextTurn());
    EXPECT_FALSE(r.game()->playerTurn);
    ASSERT_TRUE(r.untilNextTurn());
    m = r.mode();
    EXPECT_TRUE(m["playerTurn"]);
    EXPECT_TRUE(m["banner"]) << "later turns show the banner";
    EXPECT_EQ(m["handText"], "YOUR MARBLE: <color=red>1</color>");
    r.run.frames(130);
    EXPECT_FALSE(r.mode()["banner"]) << "it fades out over two seconds";
}

TEST(MarblesHud, TakingTheFieldShowsHowManyMarblesCameAndFliesThemToTheSide) {
    Def def = endless();
    def.enemyWinPercentage = 0;
    def.minEnemyForce = def.maxEnemyForce = {1.2f, 2, 5};
    MarblesRun r("marbles-collect", def);
    ASSERT_TRUE(r.play());
    ASSERT_TRUE(r.untilPlayersShot());
    r.marble()->Shoot({-1.2f, 2, 5});
    ASSERT_TRUE(r.untilNextTurn());
    ASSERT_TRUE(r.untilNextTurn());
    ASSERT_TRUE(r.untilPlayersShot());
    const int before = r.game()->playerScore;
    ASSERT_EQ(r.game()->activeMarbles.size(), 2u);
    r.marble()->Shoot(r.game()->GetForceWin());
    ASSERT_TRUE(r.run.until([&] { return r.game()->collections == 1; }, 8));
    const eng::Json m = r.mode();
    EXPECT_EQ(r.game()->playerScore, before + 3);
    EXPECT_EQ(m["addScore"], "<color=lime>+3</color> MARBLE");
    EXPECT_TRUE(m["collecting"]);
    EXPECT_TRUE(m["marbles"].empty());
    ASSERT_TRUE(r.run.until([&] { return !r.game()->collectTime || r.game()->collectTime <= 0; }, 3));
    for (auto& mb : r.game()->marblePlayerPool)
        EXPECT_FALSE(mb->object()->activeSelf() && mb->shooted) << "every collected marble has flown home";
}

TEST(MarblesThrow, AFlickUpTheScreenShootsAndTouchesInTheOpponentsTurnDoNothing) {
    Def def = endless();
    def.enemyWinPercentage = 0;
    MarblesRun r("marbles-touch", def);
    ASSERT_TRUE(r.play());
    ASSERT_TRUE(r.untilPlayersShot());
    // Held still, then let go: back on its peg, still the player's turn.
    r.flick({0, -0.01f}, 4, 3);
    EXPECT_FALSE(r.marble()->shooted);
    EXPECT_EQ(r.game()->input->putBacks, 1);
    EXPECT_NEAR(glm::length(r.marble()->object()->position() - r.game()->startPosition->position()), 0, 1e-4);
    // A flick up the screen throws it.
    r.flick({0, -0.02f}, 5);
    EXPECT_TRUE(r.marble()->shooted);
    EXPECT_EQ(r.game()->input->throws, 1);
    EXPECT_EQ(r.game()->activeMarbles.size(), 1u);
    // The opponent's marble waiting: the same flick does nothing.
    ASSERT_TRUE(r.untilNextTurn());
    ASSERT_FALSE(r.game()->playerTurn);
    ASSERT_TRUE(untilMarbleWaits(r));
    MarbleController* theirs = r.marble();
    const eng::Vec3 at = theirs->object()->position();
    r.flick({0, -0.02f}, 5);
    EXPECT_EQ(r.game()->input->throws, 1);
    EXPECT_FALSE(r.game()->input->objectMouseDown);
    EXPECT_EQ(theirs->object()->position(), at);
}

} // namespace
