// Offscreen pictures of a marbles match: aiming, marbles rolling on the alley, the field
// collected, the guard's shot. Each is written under the build folder for a person to look
// at, and checked for what must be on screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "marbles_run.h"
#include "modes/marbles/player_controller.h"

using eng::Json;
using marbles_test::MarblesRun;

namespace {

std::string shotPath(const std::string& name) {
    const auto dir = std::filesystem::path(QUORREL_BINARY_DIR) / "test-data" / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / ("marbles_" + name + ".png")).string();
}

void shoot(MarblesRun& r, const std::string& name) {
    const Json a = r.run.request({{"cmd", "screenshot"}, {"path", shotPath(name)}});
    ASSERT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_GT(a["height"].get<int>(), a["width"].get<int>()); // portrait
}

ShootingMarble::Def sideShots() {
    ShootingMarble::Def d;
    d.enemyWinPercentage = 0;
    d.minEnemyForce = {2.5f, 4, 9}, d.maxEnemyForce = {3, 5, 10};
    return d;
}

} // namespace

TEST(MarblesScreenshot, AimingRollingAndTheFieldCollected) {
    MarblesRun r("marbles-shot-play", sideShots(), 7, true);
    ASSERT_TRUE(r.play());
    ASSERT_TRUE(r.untilPlayersShot());
    // The player's marble held up off its peg, the hint still showing.
    r.touch("down", r.screenOf(r.marble()->object()->position()));
    r.touch("move", r.screenOf(r.marble()->object()->position() + eng::Vec3(0, 0.12f, 0)));
    ASSERT_NO_FATAL_FAILURE(shoot(r, "aiming"));
    r.touch("up", r.screenOf(r.marble()->object()->position()));
    r.marble()->Shoot({-2.8f, 5, 14});
    ASSERT_TRUE(r.untilNextTurn());
    ASSERT_TRUE(r.run.until([&] { return r.marble()->shooted; }, 3));
    r.frames(20);
    ASSERT_NO_FATAL_FAILURE(shoot(r, "rolling"));
    ASSERT_TRUE(r.untilPlayersShot());
    r.marble()->Shoot(r.game()->GetForceWin());
    ASSERT_TRUE(r.run.until([&] { return r.game()->collections == 1; }, 8));
    r.frames(12);
    EXPECT_NE(r.mode()["addScore"], "") << "the pop-up is up";
    ASSERT_NO_FATAL_FAILURE(shoot(r, "collected"));
}

TEST(MarblesScreenshot, TheGuardShootsTheLoser) {
    ShootingMarble::Def d = sideShots();
    d.gameDuration = 1.5f;
    MarblesRun r("marbles-shot-guard", d, 7, true);
    ASSERT_TRUE(r.play());
    ASSERT_TRUE(r.run.until([&] { return r.game()->gameState == ShootingMarble::GameState::End; }, 3));
    r.frames(45);
    EXPECT_TRUE(r.game()->deathCamOn);
    ASSERT_NO_FATAL_FAILURE(shoot(r, "guard_shot"));
    r.frames(60);
    EXPECT_FALSE(r.game()->player->alive());
    ASSERT_NO_FATAL_FAILURE(shoot(r, "loser_down"));
}
