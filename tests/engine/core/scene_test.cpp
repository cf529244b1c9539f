/*
 * Drives scene loading, unloading and fixed stepping through real engine ticks. The fixture
 * registers two scene builders, and each gives its scene one Marker, so the static count shows
 * which scenes' components are alive. loadImmediate has its scene ready when it returns, while
 * loadAdditive and an accepted unload return an operation that finishes in later ticks, so the
 * tests step frames and look at the operation in between.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace eng;

namespace {

struct Marker : ComponentOf<Marker> {
    static int alive;
    void onCreate() override { ++alive; }
    void onDestroy() override { --alive; }
};
int Marker::alive = 0;

struct SceneTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        // The count is static and outlives the fixture, so without this reset a test would inherit
        // whatever the one before it left.
        Marker::alive = 0;
        SceneRegistry::global().add("Resident", 1, [](Scene& s) { s.create("GameManager")->add<Marker>(); });
        SceneRegistry::global().add("Mode", 2, [](Scene& s) {
            SceneObject* root = s.create("ModeRoot");
            // The Marker sits on a child, so the count drops on unload only if the whole object
            // tree is destroyed, not just the root.
            root->createChild("Runner")->add<Marker>();
        });
    }
    void frame() { engine.tick(1.0f / 60.0f); }
};

} // namespace

TEST_F(SceneTest, AdditiveLoadCompletesOverFramesAndUnloadLeavesTheResidentScene) {
    Scene* resident = engine.scenes().loadImmediate("Resident");
    engine.scenes().setResident(resident);
    EXPECT_EQ(Marker::alive, 1);

    bool completed = false;
    SceneOpPtr op = engine.scenes().loadAdditive("Mode");
    // Hooked up before the first tick, so the completion cannot be missed.
    op->completed.push_back([&](SceneOp& o) { completed = !o.failed; });
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.scenes().find("Mode"), nullptr);
    frame();
    EXPECT_FALSE(op->isDone); // built, not yet awake
    EXPECT_GT(op->progress, 0.0f);
    EXPECT_EQ(Marker::alive, 1);
    frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_EQ(Marker::alive, 2);
    EXPECT_EQ(engine.scenes().loaded().size(), 2u);
    Scene* mode = engine.scenes().find("Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->buildIndex(), 2);
    engine.scenes().setActive(mode);

    SceneOpPtr un = engine.scenes().unload("Mode");
    EXPECT_FALSE(un->isDone);
    EXPECT_EQ(Marker::alive, 2);
    frame();
    EXPECT_TRUE(un->isDone);
    EXPECT_EQ(Marker::alive, 1);
    EXPECT_EQ(engine.scenes().find("Mode"), nullptr);
    // The unloaded scene was the active one; the resident scene takes its place.
    EXPECT_EQ(engine.scenes().active(), resident);
    EXPECT_NE(resident->findRoot("GameManager"), nullptr);
}

TEST_F(SceneTest, TheResidentSceneAndUnknownScenesAreRefused) {
    Scene* resident = engine.scenes().loadImmediate("Resident");
    engine.scenes().setResident(resident);
    SceneOpPtr un = engine.scenes().unload("Resident");
    // A refusal is known at once, so no frame is run before this check.
    EXPECT_TRUE(un->isDone);
    EXPECT_TRUE(un->failed);
    SceneOpPtr load = engine.scenes().loadAdditive("NoSuchScene");
    frame();
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(load->failed);
    EXPECT_EQ(engine.scenes().loaded().size(), 1u);
}

TEST_F(SceneTest, UnloadingAgainBeforeTheFirstUnloadRanUnloadsOnce) {
    Scene* resident = engine.scenes().loadImmediate("Resident");
    engine.scenes().setResident(resident);
    engine.scenes().loadAdditive("Mode");
    frame();
    frame();
    ASSERT_NE(engine.scenes().find("Mode"), nullptr);
    // Two taps on two modes: both loads ask to unload the same scene first.
    SceneOpPtr first = engine.scenes().unload("Mode");
    SceneOpPtr second = engine.scenes().unload("Mode");
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(first->isDone);
    // The second request also ends as a success, although there is only one scene to remove.
    EXPECT_TRUE(second->isDone);
    EXPECT_FALSE(second->failed);
    EXPECT_EQ(engine.scenes().find("Mode"), nullptr);
    EXPECT_EQ(Marker::alive, 1);
    EXPECT_EQ(engine.scenes().active(), resident);
}

TEST_F(SceneTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    struct Stepper : ComponentOf<Stepper> {
        int steps = 0;
        void onFixedUpdate(float) override { ++steps; }
    };
    Scene* s = engine.scenes().loadImmediate("Resident");
    Stepper* st = s->create("stepper")->add<Stepper>();
    for (int i = 0; i < 60; ++i)
        frame(); // one second
    // 60 ticks of 1/60 s make one second, and 50 steps in it mean a fixed step of 0.02 s.
    EXPECT_EQ(st->steps, 50);
    engine.time().timeScale = 0;
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(st->steps, 50);
    engine.time().timeScale = 1;
    engine.tick(5.0f); // a stall is clamped and capped, not replayed
    // At 0.02 s a step, replaying the full 5 s would take 250 steps.
    EXPECT_LE(st->steps, 50 + engine.time().maxFixedStepsPerFrame);
}
