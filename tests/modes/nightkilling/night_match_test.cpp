// The night killing played in a whole in-process run: how it ends (one result, whatever
// comes after), what a new attempt puts back, what the night shows, and the physics it
// asks of the world only while its scene is loaded.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/point_light.h"
#include "engine/render/render_world.h"
#include "gameplay/arena/health_bar.h"
#include "modes/nightkilling/props.h"
#include "modes/support/counting_services.h"
#include "modes/support/fake_mode_services.h"
#include "night_run.h"

using namespace nightkilling_test;
using testing_support::CountingServices;

namespace {

// In the frame it is armed, after the arena's own update, every living opponent dies.
class KillTheRest : public eng::ComponentOf<KillTheRest> {
  public:
    // Assigned just after the component is added. While it is null an update returns before the
    // switch-off below, so the kill is put off and not lost.
    eng::Ref<ArenaController> arena;

  protected:
    void onUpdate(float) override {
        if (!arena) return;
        for (auto& e : arena->enemies)
            if (e && e->alive()) e->Kill({0, 0, 1});
        // One shot: after its first pass with an arena the component is off, so later frames only
        // see what these deaths led to.
        setEnabled(false);
    }
};

TEST(NightMatch, TheLastOpponentFallingAsTheClockRunsOutIsOneWin) {
    NightRun r("night-same-frame");
    CountingServices shell;
    ASSERT_TRUE(r.play());
    r.seconds(1);
    // Half a frame at 60 frames a second, about 0.008 s. The next step of 1/60 s takes the clock
    // past zero in the very frame in which the component added below kills the opponents, so both
    // endings compete.
    r.game()->timeLeft = 0.5f / 60; // runs out in the next frame
    r.game()->object()->add<KillTheRest>()->arena = r.arena();
    r.frames(1);
    for (size_t i = 0; i < r.enemyCount(); ++i)
        EXPECT_FALSE(r.enemy(i)->alive());
    EXPECT_EQ(r.game()->Phase(), Quorrel::ModeGameState::End);
    EXPECT_TRUE(r.game()->toggleLight()) << "the lights come on at the end";
    ASSERT_TRUE(r.popup(Quorrel::GlobalInfo::CompletePopup, 3));
    // A second result would need time to arrive. With one more second gone by, exactly one win and
    // no loss show that the two endings were not both reported.
    r.seconds(1);
    EXPECT_EQ(shell.completed, 1);
    EXPECT_EQ(shell.failed, 0);
}

TEST(NightMatch, ADeathAfterTheWinChangesNothing) {
    NightRun r("night-death-after-win");
    CountingServices shell;
    ASSERT_TRUE(r.play());
    r.seconds(0.5);
    for (size_t i = 0; i < r.enemyCount(); ++i)
        r.enemy(i)->Kill({0, 0, 1});
    // Read before any frame runs, so the 2 s measured below start at the last death and include
    // the half second that follows.
    const double wonAt = r.time();
    r.seconds(0.5);
    // 100 is far above the 10 health a player starts with, so this blow would kill at once if it
    // counted.
    r.player()->GotDamage(100, {1, 0, 0}); // a blow after the end is ignored
    EXPECT_TRUE(r.player()->alive());
    r.player()->Kill({1, 0, 0}); // and a death is no loss
    ASSERT_TRUE(r.popup(Quorrel::GlobalInfo::CompletePopup, 3));
    EXPECT_NEAR(r.time() - wonAt, 2, 0.05) << "the win is reported 2 s after the last kill";
    // If a loss were reported after the same 2 s as a win, the death at 0.5 s would show at 2.5 s.
    // This wait runs to about 4 s after the last kill, well past that.
    r.seconds(2);
    EXPECT_FALSE(r.run.shown(Quorrel::GlobalInfo::FailPopup));
    EXPECT_EQ(shell.completed, 1);
    EXPECT_EQ(shell.failed, 0);
}

TEST(NightMatch, ANewAttemptPutsEveryPropBackStillAndFreesTheHands) {
    NightRun r("night-props-back");
    ASSERT_TRUE(r.play());
    r.run.request({{"cmd", "joystick"}, {"x", 0.3}, {"y", 1}});
    int held = 0;
    r.run.until(
        [&] {
            // Counted afresh at each poll, since a running sum would count one held prop again and
            // again. The last poll's number stays in the outer variable for the assertion below.
            held = 0;
            for (const auto& p : r.game()->listProps)
                held += p->pickedUp();
            return held >= 3;
        },
        20);
    ASSERT_GE(held, 3) << "the opponents arm themselves";
    r.game()->Initialize(); // what the shell's replay raises
    // 0.05 s is 3 frames: enough for the reset to take the props away, and too few for them to be
    // back.
    r.seconds(0.05);
    for (const auto& p : r.game()->listProps)
        EXPECT_FALSE(p->object()->activeSelf()) << "away for a moment: dropped from every hand";
    // Waits on the first prop alone and stops in the frame it returns. The loop below then needs
    // all seven active in that same frame, and compares their places before they have had time to
    // drift.
    ASSERT_TRUE(r.run.until([&] { return r.game()->listProps.front()->object()->activeSelf(); }, 0.2));
    ASSERT_EQ(r.game()->listProps.size(), 7u);
    for (const auto& p : r.game()->listProps) {
        const eng::SceneObject* o = p->object();
        EXPECT_TRUE(o->activeSelf()) << o->name();
        EXPECT_FALSE(p->pickedUp()) << o->name();
        EXPECT_LT(glm::distance(o->position(), p->startPosition), 1e-3f) << o->name();
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and q and -q are the same turn, hence the absolute value. A bound of 0.9999 allows about
        // 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(o->rotation(), p->startQuaternion)), 0.9999f) << o->name();
        // A prop put back with the speed of its last swing would leave its place again at once.
        EXPECT_LT(glm::length(p->propRigidbody->velocity()), 0.05f) << o->name();
    }
    for (size_t i = 0; i < r.enemyCount(); ++i) {
        EXPECT_TRUE(r.enemy(i)->alive());
        EXPECT_FLOAT_EQ(r.enemy(i)->curHealth, r.enemy(i)->health);
        // The hold is recorded on both sides: the loop above checks that the prop is free, this
        // checks that the fighter has let go of it.
        EXPECT_EQ(r.enemy(i)->currentProp(), nullptr);
    }
}

TEST(NightMatch, InTheDarkAnOpponentShowsItsBarAndRingOnlyNearThePlayer) {
    NightRun r("night-reveal");
    ASSERT_TRUE(r.play());
    r.seconds(0.5);
    ASSERT_FALSE(r.game()->toggleLight()) << "the night begins dark";
    ASSERT_TRUE(r.game()->fakeLight->activeSelf()) << "with the pool of light";
    EXPECT_EQ(r.player()->outline->activeSelf(), true) << "the player's ring stays";
    PlayerController* e = r.enemy(0);
    const eng::Vec3 p = r.player()->Body()->position();
    // Sets the opponent down the given number of metres along x from the player's position read
    // once above, keeping its facing. The two frames let the game update what it shows before the
    // checks.
    auto place = [&](float distance) {
        e->character->Respawn(p + eng::Vec3(distance, 0, 0), e->object()->rotation());
        e->character->StartRun();
        r.frames(2);
    };
    place(9);
    EXPECT_FALSE(e->healthBar->object()->activeSelf()) << "far in the dark: no bar, no tag";
    EXPECT_FALSE(e->outline->activeSelf());
    // 2.2 m leaves 0.8 m of slack under the 3 m reach for any movement during the two frames, and
    // 9 m is just as clearly outside it.
    place(2.2f);
    EXPECT_TRUE(e->healthBar->object()->activeSelf()) << "within 3 m it shows";
    EXPECT_TRUE(e->outline->activeSelf());
    // Far away again before the light comes on, so that nearness cannot be what shows the bar.
    place(9);
    r.game()->TurnOnLight();
    r.frames(2);
    EXPECT_TRUE(e->healthBar->object()->activeSelf()) << "in the light everyone shows";
    EXPECT_FALSE(r.game()->fakeLight->activeSelf());
}

TEST(NightMatch, TheOpeningMessageFadesInOverThreeSecondsAndOutOverOne) {
    NightRun r("night-message");
    ASSERT_TRUE(r.untilReady());
    eng::CanvasGroup* notice = r.game()->notificationText.get();
    EXPECT_TRUE(notice->object()->activeSelf());
    EXPECT_EQ(notice->alpha, 0) << "transparent until the tap";
    ASSERT_TRUE(r.play());
    // The samples fall about 1.5, 2.95, 3.5 and 4.05 s after the tap: midway in, just short of
    // opaque, midway out and just past the end. A straight ramp would read about 0.5, 0.98 and 0.5
    // at the first three; the wide bounds leave the shape of the curve open.
    r.seconds(1.5);
    EXPECT_GT(notice->alpha, 0.3f);
    EXPECT_LT(notice->alpha, 0.95f);
    r.seconds(1.45);
    EXPECT_GT(notice->alpha, 0.97f) << "opaque by 3 s";
    r.seconds(0.55);
    EXPECT_LT(notice->alpha, 0.9f) << "fading out";
    EXPECT_GT(notice->alpha, 0.05f);
    r.seconds(0.55);
    EXPECT_FALSE(notice->object()->activeSelf()) << "gone after the fade out, 4 s after the tap";
}

// The scene on an engine of its own: the world it borrows comes back as it was.
TEST(NightScene, SolverPassesAreRaisedWhileTheSceneIsLoadedAndBackToSixOnceItIsGone) {
    constexpr const char* kAlone = "NightKillingAlone";
    eng::Resources::global().setAssetRoot(QUORREL_SOURCE_DIR "/assets");
    eng::Engine engine;
    // The world and the renderer are built on the engine, so they are declared after it and, being
    // destroyed in reverse order, go before it.
    eng::PhysicsWorld physics(engine);
    eng::RenderWorld render(engine);
    testing_support::FakeModeServices services(Data::SkinConfigs::Load(QUORREL_SOURCE_DIR "/assets"));
    eng::SceneRegistry::global().add(kAlone, 70, [](eng::Scene& s) { NightKilling::BuildScene(s); });
    // The starting value is checked first, because finding 6 at the end proves a restoration only
    // if it was 6 before the load.
    ASSERT_EQ(physics.solverIterations(), 6);
    ASSERT_NE(engine.scenes().loadImmediate(kAlone), nullptr);
    EXPECT_EQ(physics.solverIterations(), 128);
    EXPECT_TRUE(physics.layersIgnored(NightKilling::kFighterBodyLayer, NightKilling::kPropLayer));
    engine.scenes().unload(kAlone);
    // The unload may need later ticks to complete, so a few pass first. Afterwards the scene may
    // be missing from the lookup or still be found but not loaded; both count as gone.
    for (int i = 0; i < 3; ++i)
        engine.tick(1.0 / 60);
    const eng::Scene* gone = engine.scenes().find(kAlone);
    EXPECT_TRUE(!gone || !gone->isLoaded());
    EXPECT_EQ(physics.solverIterations(), 6);
    // Ignored layer pairs are kept by the physics world and not by the scene, so without a reset
    // they would carry over to whatever is loaded next.
    EXPECT_FALSE(physics.layersIgnored(NightKilling::kFighterBodyLayer, NightKilling::kPropLayer));
    EXPECT_FALSE(physics.layersIgnored(NightKilling::kFighterBodyLayer, NightKilling::kRagdollLayer));
}

} // namespace
