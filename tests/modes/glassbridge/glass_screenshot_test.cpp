// Offscreen pictures of the glass bridge: before the start with the place number, the player
// in mid jump, a panel shattering under it and the fall camera. Each is written under the
// build folder for a person to look at, and checked for what must be on screen then.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/presenter.h"
#include "modes/glassbridge/game_controller.h"
#include "modes/glassbridge/glass_item.h"
#include "modes/glassbridge/glassbridge_mode.h"
#include "modes/glassbridge/player_controller.h"
#include "modes/support/mode_run.h"

using eng::Json;
using GlassBridge::GameController;
using GlassBridge::PlayerController;
using testing_support::ModeRun;

namespace {

Json shoot(ModeRun& r, const std::string& name) {
    const auto dir = std::filesystem::path(QUORREL_BINARY_DIR) / "test-data" / "screenshots";
    std::filesystem::create_directories(dir);
    return r.run.request(
        {{"cmd", "screenshot"}, {"path", (dir / ("glassbridge_" + name + ".png")).string()}});
}

// Jumps to panel target (16: the far platform) from where the player stands.
void jumpTo(PlayerController& p, int target) {
    if (target >= GlassBridge::kPanelCount || target % 2 == 0)
        p.JumpRight();
    else
        p.JumpLeft();
}

TEST(GlassScreenshot, BeforeTheStartMidJumpShatterAndFall) {
    if (!eng::OffscreenPresenter::displayAvailable()) GTEST_SKIP() << "no surfaceless EGL display here";
    testing_support::ShellRunDef def = testing_support::ModeRunDef(GlassBridge::kSceneName, 7);
    def.offscreen = true;
    ModeRun r("glass-shots", def);
    ASSERT_TRUE(r.untilReady());
    r.frames(5);
    Json a = shoot(r, "before_start");
    ASSERT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_GT(a["height"].get<int>(), a["width"].get<int>()); // portrait
    EXPECT_EQ(r.mode()["ui"]["orderShown"], true);

    ASSERT_TRUE(r.play());
    GameController* g = GameController::I();
    PlayerController& p = *g->player;
    jumpTo(p, g->panels[0]->isBreak ? 1 : 0); // its first jump, before its turn, onto glass that holds
    r.frames(14);
    ASSERT_TRUE(p.inAir());
    ASSERT_TRUE(shoot(r, "mid_jump").value("ok", false));

    // Along the tempered path until plain glass is in reach, then onto it.
    int plain = -1;
    for (int hop = 0; hop < 16 && plain < 0; ++hop) {
        ASSERT_TRUE(r.run.until([&] { return !p.inAir(); }, 3));
        r.frames(2);
        for (int t : {p.currentStepId + 1, p.currentStepId + 2})
            if (plain < 0 && t < GlassBridge::kPanelCount && g->panels[t]->isBreak && g->panels[t]->isLive)
                plain = t;
        jumpTo(p, plain >= 0 ? plain
                             : (p.currentStepId + 1 < GlassBridge::kPanelCount &&
                                        !g->panels[p.currentStepId + 1]->isBreak
                                    ? p.currentStepId + 1
                                    : p.currentStepId + 2));
    }
    ASSERT_GE(plain, 0);
    ASSERT_TRUE(r.run.until([&] { return !g->panels[plain]->isLive; }, 3));
    r.frames(4);
    EXPECT_GT(r.mode()["shards"].get<int>(), 0);
    ASSERT_TRUE(shoot(r, "shatter").value("ok", false));

    ASSERT_TRUE(r.run.until([&] { return r.mode()["camera"] == "fall"; }, 2));
    r.frames(40);
    EXPECT_LT(p.object()->position().y, -3) << "well down into the chasm";
    ASSERT_TRUE(shoot(r, "fall_camera").value("ok", false));
}

} // namespace
