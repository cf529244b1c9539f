// The mode contract, played over every registered mode (a mode joins by registering with
// the kit), each in a whole in-process run where its row is the whole table: it sets up
// and reports Ready once; tap to play starts it; a forced win and a forced loss each report
// exactly once, and its own rules report nothing after; a replay sets it up again from any
// state; twenty replays leave its scene's objects, tweens and routines as many as they
// were; the driver's state carries the common fields. Its own random player drives the play.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_content.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "framework/ui/canvas_manager.h"
#include "modes/kit/mode_registry.h"
#include "modes/support/counting_services.h"
#include "modes/support/mode_run.h"
#include "shell/game/global_info.h"
#include "shell/mode/shell_events.h"

namespace {

using eng::Json;
using Quorrel::ModeGameState;
using Quorrel::ShellEvents;
using testing_support::CountingServices;
using testing_support::ModeRun;

std::vector<std::string> registeredScenes() {
    app::registerGameModes();
    std::vector<std::string> scenes;
    for (const Quorrel::kit::ModeEntry& e : Quorrel::kit::RegisteredModes())
        scenes.push_back(e.scene);
    return scenes;
}

size_t objectsBelow(const eng::SceneObject& o) {
    size_t n = 1;
    for (size_t i = 0; i < o.childCount(); ++i)
        n += objectsBelow(*o.child(i));
    return n;
}

// Interstitials and the remove-ads offer off: only the mode's own screens take the touches.
testing_support::ShellRunDef contractDef(const std::string& scene) {
    testing_support::ShellRunDef def = testing_support::ModeRunDef(scene, 3);
    def.prefsInts["use_inter_ads"] = 0;
    return def;
}

class ModeContract : public testing::TestWithParam<std::string> {
  protected:
    ModeRun r{"contract-" + GetParam(), contractDef(GetParam())};
    CountingServices shell; // after the run: the shell's services are installed by then
    std::unique_ptr<Quorrel::kit::RandomPlayer> player = Quorrel::kit::FindMode(GetParam())->randomPlayer(11);

    Quorrel::ModeControllerBase& mode() { return *r.controller(); }
    // The mode's random player for up to that many seconds (real time of the run) of play;
    // it may end the attempt.
    void playRandomly(double seconds) {
        const double end = r.now() + seconds;
        while (r.phase() == ModeGameState::Play && r.now() < end) {
            const Quorrel::kit::RandomPlayer::Move move = player->Next(r.mode());
            for (const Json& request : move.requests) {
                const Json answer = r.run.request(request);
                ASSERT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
            }
            r.frames(move.frames);
        }
        for (const Json& up : player->LetGo())
            r.run.request(up);
    }
    // The shell sets the same scene up again (a replay of the same mode), the result popups
    // closed as a player would have.
    void replay() {
        Orvane::UI::CanvasManager::PopAllLayer(Orvane::UI::eUILayer::Popup);
        ShellEvents::loadSceneCompleted.invoke();
    }
    // Tap to play on the HUD, once it shows the button again.
    void tapToPlay() {
        std::string error;
        ASSERT_TRUE(
            r.run.until([&] { return (error = r.run.click("GamePlayMenu/buttonTapToPlay")).empty(); }, 2))
            << error << " " << r.state()["screens"].dump() << " timeScale " << r.state()["timeScale"];
        ASSERT_EQ(r.phase(), ModeGameState::Play);
    }
    struct Census {
        size_t objects, tweens, routines;
        bool operator==(const Census&) const = default;
    };
    Census census() {
        const eng::Scene* scene = r.run.engine().scenes().active();
        size_t objects = 0;
        for (size_t i = 0; i < scene->rootCount(); ++i)
            objects += objectsBelow(*scene->root(i));
        return {objects, r.run.engine().tweens().activeCount(), r.run.engine().routines().runningCount()};
    }
};

TEST_P(ModeContract, SetsUpAndReportsReadyOnce) {
    ASSERT_TRUE(r.untilReady());
    EXPECT_EQ(shell.loadingCompleted, 1);
    r.frames(60);
    EXPECT_EQ(r.phase(), ModeGameState::Ready);
    EXPECT_EQ(shell.loadingCompleted, 1);
    EXPECT_EQ(shell.results(), 0);
}

TEST_P(ModeContract, TapToPlayStartsItAndASecondTapDoesNothing) {
    ASSERT_TRUE(r.play());
    const Json before = r.mode();
    ShellEvents::onClickButtonTapToPlay.invoke();
    EXPECT_EQ(r.phase(), ModeGameState::Play);
    EXPECT_EQ(r.mode()["timeLeft"], before["timeLeft"]);
    EXPECT_EQ(shell.loadingCompleted, 1);
}

TEST_P(ModeContract, AForcedWinAndAForcedLossEachReportExactlyOnce) {
    ASSERT_TRUE(r.play());
    playRandomly(1);
    mode().ForceResult(true);
    mode().ForceResult(true);
    mode().ForceResult(false);
    EXPECT_EQ(r.phase(), ModeGameState::End);
    EXPECT_EQ(shell.completed, 1);
    EXPECT_EQ(shell.failed, 0);
    EXPECT_TRUE(r.run.shown(Quorrel::GlobalInfo::CompletePopup));
    r.frames(600); // the mode's own rules report nothing more
    EXPECT_EQ(shell.results(), 1);

    replay();
    ASSERT_EQ(r.phase(), ModeGameState::Ready);
    ASSERT_NO_FATAL_FAILURE(tapToPlay());
    playRandomly(1);
    mode().ForceResult(false);
    mode().ForceResult(false);
    mode().ForceResult(true);
    r.frames(600);
    EXPECT_EQ(shell.completed, 1);
    EXPECT_EQ(shell.failed, 1);
}

TEST_P(ModeContract, AReplaySetsItUpAgainFromAnyState) {
    ASSERT_TRUE(r.untilReady());
    const Json fresh = r.mode();
    // From Ready, from play after a while of the random player, and from a lost attempt.
    const auto bringTo = [&](int state) {
        if (state >= 1) {
            tapToPlay();
            playRandomly(3);
        }
        if (state == 2 && r.phase() != ModeGameState::End) mode().ForceResult(false);
    };
    for (int state = 0; state < 3; ++state) {
        SCOPED_TRACE("replayed from state " + std::to_string(state));
        bringTo(state);
        const int setUps = shell.loadingCompleted;
        replay();
        EXPECT_EQ(r.phase(), ModeGameState::Ready);
        EXPECT_EQ(shell.loadingCompleted, setUps + 1);
        const Json again = r.mode();
        EXPECT_EQ(again["gameState"], fresh["gameState"]);
        EXPECT_EQ(again["timeLeft"], fresh["timeLeft"]);
        EXPECT_EQ(again["reviveLeft"], fresh["reviveLeft"]);
        EXPECT_EQ(again["player"]["alive"], true);
    }
}

TEST_P(ModeContract, TwentyReplaysLeaveItsObjectsTweensAndRoutinesFlat) {
    ASSERT_TRUE(r.untilReady());
    const auto cycle = [&] {
        tapToPlay();
        playRandomly(2);
        if (r.phase() != ModeGameState::End) mode().ForceResult(false);
        replay();
        r.frames(90); // the shell's own routines and the screens' tweens come to rest
    };
    for (int i = 0; i < 3; ++i)
        cycle(); // pools grow to what play needs
    const Census warm = census();
    for (int i = 0; i < 20; ++i)
        cycle();
    const Census after = census();
    EXPECT_EQ(after.objects, warm.objects);
    EXPECT_EQ(after.tweens, warm.tweens);
    EXPECT_EQ(after.routines, warm.routines);
}

TEST_P(ModeContract, TheDriverStateCarriesTheCommonFields) {
    ASSERT_TRUE(r.play());
    playRandomly(1);
    const Json m = r.mode();
    EXPECT_EQ(m["name"], GetParam());
    ASSERT_TRUE(m["gameState"].is_string());
    EXPECT_EQ(m["phase"], "Play") << m.dump();
    ASSERT_TRUE(m["timeLeft"].is_number());
    EXPECT_GE(m["timeLeft"].get<double>(), 0);
    ASSERT_TRUE(m["reviveLeft"].is_number_integer());
    EXPECT_GE(m["reviveLeft"].get<int>(), 0);
    ASSERT_TRUE(m["player"]["alive"].is_boolean());
    ASSERT_TRUE(m["player"]["position"].is_array());
    EXPECT_EQ(m["player"]["position"].size(), 3u);
    EXPECT_TRUE(m["sounds"].is_object());
}

INSTANTIATE_TEST_SUITE_P(Registered, ModeContract, testing::ValuesIn(registeredScenes()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
