// The contract's part of a controller (ModeController) on a bare scene with fake shell
// services: one result per attempt, a revive that re-arms it only in a mode that offers
// one, the shell's events heard only while enabled and the cheat only while cheats are on.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "modes/support/fake_mode_services.h"
#include "shell/mode/mode_controller.h"
#include "shell/mode/shell_events.h"

namespace {

using Quorrel::ModeGameState;
using Quorrel::ShellEvents;
using testing_support::FakeModeServices;

// The base takes Probe itself as its template parameter, so it can reach these hooks without
// virtual functions. Each hook only counts its calls, and the tests read the counters to see which
// shell events got through.
template <bool Revive, bool CheatAlways = false>
class Probe : public Quorrel::ModeController<Probe<Revive, CheatAlways>> {
  public:
    static constexpr Quorrel::ModeTraits kTraits{.offersRevive = Revive, .cheatAlways = CheatAlways};
    int setUps = 0, plays = 0, revives = 0, cheats = 0;
    void SetUpAttempt() { ++setUps; }
    void OnPlay() { ++plays; }
    void OnRevive() { ++revives; }
    void OnCheat() { ++cheats; }
    Quorrel::ModePlayer ReportedPlayer() const { return {}; }
};

struct Bare {
    eng::Engine engine;
    FakeModeServices shell;
    eng::Scene* scene = nullptr;
    // The scene builder does nothing, and loadImmediate hands the scene back at once, so a test
    // can add its controller without running a frame first.
    Bare() {
        eng::SceneRegistry::global().add("ModeControllerTest", 70, [](eng::Scene&) {});
        scene = engine.scenes().loadImmediate("ModeControllerTest");
    }
    // isCheat is static and outlives the fixture, so a case that turned it on would otherwise leak
    // into the next test.
    ~Bare() { ShellEvents::isCheat = false; }
    template <typename P> P* add() { return scene->create("GameController")->template add<P>(); }
};

TEST(ModeController, AnAttemptReportsOneResultAndARevivedOneReportsItsNextLoss) {
    Bare b;
    auto* c = b.add<Probe<true>>();
    ShellEvents::loadSceneCompleted.invoke();
    EXPECT_EQ(c->gameState, ModeGameState::Ready);
    EXPECT_EQ(c->reviveLeft, 1);
    EXPECT_EQ(b.shell.loadingCompleted, 1);
    ShellEvents::onClickButtonTapToPlay.invoke();
    ShellEvents::onClickButtonTapToPlay.invoke();
    EXPECT_EQ(c->plays, 1);

    // TakeRevive runs first, as the argument: it uses up the single revive and yields true. That
    // loss ends the attempt, so the second loss and the win are dropped: failed stays 1, completed
    // stays 0 and lastCanRevive keeps the true of the first report.
    c->ReportLoss(c->TakeRevive());
    c->ReportLoss(c->TakeRevive());
    c->ReportWin();
    EXPECT_EQ(b.shell.failed, 1);
    EXPECT_EQ(b.shell.completed, 0);
    EXPECT_TRUE(b.shell.lastCanRevive);
    EXPECT_EQ(c->reviveLeft, 0);

    // Reviving returns the mode to Play and lets it report again, but gives no revive back. The
    // next loss therefore counts as failed 2, with lastCanRevive false.
    ShellEvents::onClickButtonRevive.invoke();
    EXPECT_EQ(c->gameState, ModeGameState::Play);
    EXPECT_EQ(c->revives, 1);
    c->ReportLoss(c->TakeRevive());
    EXPECT_EQ(b.shell.failed, 2);
    EXPECT_FALSE(b.shell.lastCanRevive) << "no revive left";
}

TEST(ModeController, AResultLiftsTheFreezeOfAFirstGameHint) {
    Bare b;
    auto* c = b.add<Probe<false>>();
    ShellEvents::loadSceneCompleted.invoke();
    ShellEvents::onClickButtonTapToPlay.invoke();
    c->StartTutorial();
    c->StartTutorial();
    EXPECT_EQ(b.shell.tutorials, 1);
    c->ForceResult(true);
    EXPECT_EQ(b.shell.tutorialsLifted, 1);
    // Setting up a new attempt must not lift the freeze a second time, so the count stays at 1.
    ShellEvents::loadSceneCompleted.invoke();
    EXPECT_EQ(b.shell.tutorialsLifted, 1) << "lifted once";
}

TEST(ModeController, AModeWithoutARevivePaysNoHeedToTheReviveEvent) {
    Bare b;
    auto* c = b.add<Probe<false>>();
    ShellEvents::loadSceneCompleted.invoke();
    EXPECT_EQ(c->reviveLeft, 0);
    ShellEvents::onClickButtonTapToPlay.invoke();
    // Even when the loss is reported as revivable, the trait decides: with offersRevive false the
    // event leaves the mode in End.
    c->ReportLoss(true);
    ShellEvents::onClickButtonRevive.invoke();
    EXPECT_EQ(c->gameState, ModeGameState::End);
    EXPECT_EQ(c->revives, 0);
}

TEST(ModeController, TheHomeButtonEndsTheRoutinesAndTellsTheShellTheSetUpStands) {
    Bare b;
    auto* c = b.add<Probe<false>>();
    ShellEvents::loadSceneCompleted.invoke();
    int ticks = 0;
    // The counter is passed as a parameter, not captured: the lambda object dies at the end of
    // this statement while the coroutine goes on, so a capture would dangle.
    c->startRoutine([](int& n) -> eng::Routine {
        for (;;) {
            ++n;
            co_await eng::wait::nextFrame();
        }
    }(ticks));
    ShellEvents::onClickButtonRestartGame.invoke();
    // One report came from the set-up, the second from the button.
    EXPECT_EQ(b.shell.loadingCompleted, 2);
    const int at = ticks;
    b.engine.tick(1.0 / 60);
    EXPECT_EQ(ticks, at);
}

TEST(ModeController, ItHearsTheShellOnlyWhileEnabled) {
    Bare b;
    auto* c = b.add<Probe<false>>();
    c->setEnabled(false);
    ShellEvents::loadSceneCompleted.invoke();
    EXPECT_EQ(c->setUps, 0);
    // Enabling does not replay the event missed while disabled: setUps goes from 0 to 1 only with
    // the next invoke.
    c->setEnabled(true);
    ShellEvents::loadSceneCompleted.invoke();
    EXPECT_EQ(c->setUps, 1);
    EXPECT_EQ(Probe<false>::I(), c);
}

struct CheatCase {
    bool cheatsOn;
    bool always;
    int heard;
};

class ModeControllerCheat : public testing::TestWithParam<CheatCase> {};

template <typename P> int cheatsHeard(Bare& b) {
    P* c = b.add<P>();
    ShellEvents::onShowCheat.invoke();
    return c->cheats;
}

TEST_P(ModeControllerCheat, TheModeCheatIsHeardWhileCheatsAreOnOrAlways) {
    Bare b;
    ShellEvents::isCheat = GetParam().cheatsOn;
    // The trait is a template argument, fixed at compile time, so the run-time parameter has to
    // choose between two instantiations.
    const int heard = GetParam().always ? cheatsHeard<Probe<false, true>>(b) : cheatsHeard<Probe<false>>(b);
    EXPECT_EQ(heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModeControllerCheat,
                         testing::Values(CheatCase{false, false, 0}, CheatCase{true, false, 1},
                                         CheatCase{false, true, 1}));

} // namespace
