#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {

struct Owner : ComponentOf<Owner> {};

constexpr float kFrame = 1.0f / 60.0f;

struct RoutineTest : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override {
        SceneRegistry::global().add("RoutineTest", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("RoutineTest");
    }
    Owner* makeOwner(const char* name) { return scene->create(name)->add<Owner>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.tick(kFrame);
    }
};

Routine counter(int* ticks, WaitAwaiter (*w)()) {
    for (;;) {
        co_await w();
        ++*ticks;
    }
}

Routine afterSeconds(bool* done, double s, bool real) {
    if (real)
        co_await wait::realSeconds(s);
    else
        co_await wait::seconds(s);
    *done = true;
}

} // namespace

TEST_F(RoutineTest, StartedRoutineRunsToItsFirstWaitAtOnce) {
    std::vector<int> log;
    auto r = [](std::vector<int>* l) -> Routine {
        l->push_back(1);
        co_await wait::nextFrame();
        l->push_back(2);
    };
    makeOwner("o")->startRoutine(r(&log));
    EXPECT_EQ(log, std::vector<int>({1}));
    frames(1);
    EXPECT_EQ(log, std::vector<int>({1, 2}));
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
    bool scaled = false, real = false;
    Owner* o = makeOwner("o");
    o->startRoutine(afterSeconds(&scaled, 0.5, false));
    o->startRoutine(afterSeconds(&real, 0.5, true));
    engine.time().timeScale = 0;
    frames(60);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    engine.time().timeScale = 1;
    frames(29);
    EXPECT_FALSE(scaled);
    frames(2);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, AHitStopHoldsScaledTimeForItsFramesAndLeavesThePauseAlone) {
    bool scaled = false, real = false;
    Owner* o = makeOwner("o");
    o->startRoutine(afterSeconds(&scaled, 0.5, false)); // 30 frames
    o->startRoutine(afterSeconds(&real, 0.5, true));
    frames(10);
    const double before = engine.time().time;
    engine.holdScaledTime(10);
    engine.holdScaledTime(2); // a shorter hold meanwhile does not cut it short
    frames(10);
    EXPECT_DOUBLE_EQ(engine.time().time, before);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
    frames(11);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    frames(7);
    EXPECT_FALSE(scaled);
    frames(4);
    EXPECT_TRUE(scaled); // late by the ten held frames

    // A pause that starts during the hold is still on after it.
    engine.holdScaledTime(3);
    engine.time().timeScale = 0;
    frames(5);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0);
    engine.time().timeScale = 1;
    frames(1);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, kFrame);
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfAnOwnerAndNoneOfAnothers) {
    int a = 0, b = 0;
    Owner* oa = makeOwner("a");
    Owner* ob = makeOwner("b");
    for (int i = 0; i < 3; ++i)
        oa->startRoutine(counter(&a, wait::nextFrame));
    ob->startRoutine(counter(&b, wait::nextFrame));
    frames(2);
    EXPECT_EQ(a, 6);
    oa->stopAllRoutines();
    frames(2);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(engine.routines().runningCount(), 1u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutines) {
    int a = 0, b = 0;
    Owner* oa = makeOwner("a");
    Owner* ob = makeOwner("b");
    oa->startRoutine(counter(&a, wait::nextFrame));
    ob->startRoutine(counter(&b, wait::nextFrame));
    SceneObject* parentOfA = scene->create("parent");
    oa->object()->setParent(parentOfA);
    frames(1);
    parentOfA->setActive(false); // an inactive ancestor disables the owner too
    destroy(ob->object());
    frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2); // destroy is deferred: its routines still run in that frame
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    // Reactivation does not bring them back, and an inactive owner starts nothing.
    parentOfA->setActive(true);
    frames(1);
    EXPECT_EQ(a, 1);
    parentOfA->setActive(false);
    EXPECT_FALSE(oa->startRoutine(counter(&a, wait::nextFrame)));
}

TEST_F(RoutineTest, SubRoutinesRunInPlaceAndStoppingTheParentEndsThem) {
    std::vector<std::string> log;
    auto child = [](std::vector<std::string>* l) -> Routine {
        l->push_back("child start");
        co_await wait::frames(2);
        l->push_back("child end");
    };
    auto parent = [child](std::vector<std::string>* l) -> Routine {
        l->push_back("parent start");
        co_await child(l);
        l->push_back("parent end");
    };
    Owner* o = makeOwner("o");
    o->startRoutine(parent(&log));
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));

    log.clear();
    RoutineHandle h = o->startRoutine(parent(&log));
    frames(1);
    o->stopRoutine(h);
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    EXPECT_FALSE(engine.routines().isRunning(h));
}

TEST_F(RoutineTest, WaitsForFramesConditionsAndOtherRoutines) {
    Owner* o = makeOwner("o");
    bool flag = false;
    int stage = 0;
    RoutineHandle slow = o->startRoutine(afterSeconds(&flag, 0.1, false));
    auto waiter = [](int* st, RoutineHandle other, bool* f) -> Routine {
        co_await wait::routine(other);
        *st = 1;
        co_await wait::until([f] { return !*f; });
        *st = 2;
        co_await wait::frames(3);
        *st = 3;
    };
    o->startRoutine(waiter(&stage, slow, &flag));
    frames(5);
    EXPECT_EQ(stage, 0);
    frames(2); // 0.1 s passed at frame 6; the waiter sees it the frame after
    EXPECT_EQ(stage, 1);
    flag = false;
    frames(1);
    EXPECT_EQ(stage, 2);
    frames(2);
    EXPECT_EQ(stage, 2);
    frames(1);
    EXPECT_EQ(stage, 3);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    struct Late : ComponentOf<Late> {
        std::vector<std::string>* log = nullptr;
        void onLateUpdate(float) override { log->push_back("late"); }
    };
    std::vector<std::string> log;
    Owner* o = makeOwner("o");
    o->object()->add<Late>()->log = &log;
    auto r = [](std::vector<std::string>* l) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await wait::endOfFrame();
            l->push_back("eof");
        }
    };
    o->startRoutine(r(&log));
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "eof", "late", "eof"}));
}

TEST_F(RoutineTest, ARoutineThatStopsItselfOrThrowsEndsCleanly) {
    Owner* o = makeOwner("o");
    int n = 0;
    auto selfStop = [](Owner* ow, int* c) -> Routine {
        ++*c;
        ow->stopAllRoutines();
        co_await wait::nextFrame();
        ++*c;
    };
    auto thrower = [](int* c) -> Routine {
        co_await wait::nextFrame();
        throw std::runtime_error("boom");
        ++*c;
    };
    o->startRoutine(selfStop(o, &n));
    o->startRoutine(thrower(&n));
    frames(3);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}
