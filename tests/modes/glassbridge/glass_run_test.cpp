// The glass bridge in a whole in-process run: the cheat tints the tempered panels only and a
// replay clears it; the place number spins until tap to play and the value then on screen is
// the place; repeated clicks replay a button's one flash instead of stacking new ones.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "modes/glassbridge/game_controller.h"
#include "modes/glassbridge/glass_item.h"
#include "modes/glassbridge/glassbridge_mode.h"
#include "modes/glassbridge/ui_manager.h"
#include "modes/support/mode_run.h"
#include "shell/mode/shell_events.h"

using GlassBridge::GameController;
using Quorrel::ShellEvents;
using testing_support::ModeRun;

namespace {

// Cheats on from the start, as the cheat menu leaves them; off again after.
struct CheatsOn {
    CheatsOn() { ShellEvents::isCheat = true; }
    ~CheatsOn() { ShellEvents::isCheat = false; }
};

bool isYellow(const eng::Color& c) {
    return c.r > 0.9f && c.g > 0.8f && c.b < 0.2f;
}

TEST(GlassRun, TheCheatTintsEveryTemperedPanelYellowAndAReplayClearsIt) {
    CheatsOn cheats;
    ModeRun r("glass-cheat", testing_support::ModeRunDef(GlassBridge::kSceneName, 4));
    ASSERT_TRUE(r.play());
    ShellEvents::onShowCheat.invoke();
    r.frames(12); // 0.1 s
    GameController* g = GameController::I();
    int tempered = 0;
    for (const auto& p : g->panels) {
        EXPECT_EQ(isYellow(p->glass->tint), !p->isBreak) << "panel " << p->glassId;
        tempered += !p->isBreak;
    }
    EXPECT_GT(tempered, 7);
    ShellEvents::loadSceneCompleted.invoke();
    for (const auto& p : g->panels)
        EXPECT_FALSE(isYellow(p->glass->tint)) << "panel " << p->glassId;
}

TEST(GlassRun, ThePlaceNumberSpinsUntilTapToPlayAndTheValueShownThenIsThePlace) {
    ModeRun r("glass-place", testing_support::ModeRunDef(GlassBridge::kSceneName, 6));
    ASSERT_TRUE(r.untilReady());
    std::set<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        r.frames(1);
        shown.insert(r.mode()["ui"]["order"].get<std::string>());
    }
    EXPECT_GE(shown.size(), 4u) << "it changes every frame";
    ASSERT_EQ(r.run.click("GamePlayMenu/buttonTapToPlay"), "");
    eng::Json m = r.mode();
    ASSERT_EQ(m["phase"], "Play");
    // The number freezes on what was on screen at the tap, and that is the place.
    const std::string onScreen = m["ui"]["order"];
    EXPECT_EQ(std::to_string(m["queue"]["place"].get<int>()), onScreen);
    EXPECT_EQ(m["ui"]["yourTurn"], "Your turn : " + onScreen);
    EXPECT_EQ(m["ui"]["current"], "Current : 0");
    EXPECT_EQ(m["ui"]["step"], "0/16");
    EXPECT_EQ(m["clock"]["running"], false) << "not before the place has been shown";
    r.frames(60);
    EXPECT_EQ(r.mode()["ui"]["order"], onScreen) << "it stopped";
    r.frames(60);
    m = r.mode();
    EXPECT_EQ(m["ui"]["orderShown"], false);
    EXPECT_EQ(m["clock"]["running"], true);
}

TEST(GlassRun, RepeatedClicksReplayTheButtonsOneFlash) {
    ModeRun r("glass-flash", testing_support::ModeRunDef(GlassBridge::kSceneName, 8));
    ASSERT_TRUE(r.play());
    r.frames(120); // the place shown; the buttons stay
    eng::TweenManager& tweens = r.run.engine().tweens();
    ASSERT_EQ(r.run.click("*/ButtonLeft"), "");
    r.frames(3);
    const size_t one = tweens.activeCount();
    EXPECT_GT(r.mode()["ui"]["flashLeft"].get<double>(), 0.1);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(r.run.click("*/ButtonLeft"), "");
        r.frames(2);
    }
    EXPECT_EQ(tweens.activeCount(), one) << "the same flash, played again";
    r.frames(30);
    EXPECT_DOUBLE_EQ(r.mode()["ui"]["flashLeft"].get<double>(), 0) << "it fades back out";
    EXPECT_DOUBLE_EQ(r.mode()["ui"]["flashRight"].get<double>(), 0) << "the other button never flashed";
}

} // namespace
