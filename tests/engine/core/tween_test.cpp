/*
 * Checks single tweens: easing, loops, delays, callbacks, pausing, killing and the value types
 * that can be moved. The tests create a tween on a local variable or through a getter and setter,
 * step the manager by hand and compare values at known times. Handles carry a slot index and a
 * generation, so one kept after its tween has ended no longer matches the slot's next user. Many
 * cases change the manager from inside a callback, while an update is still in progress.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/tween.h"

using namespace eng;

namespace {

class TweenTest : public ::testing::Test {
  protected:
    TweenManager tweens;
    // Runs `seconds` of frames of `dt` (both scaled and unscaled).
    void run(double seconds, float dt = 0.125f) {
        // The margin keeps rounding in t from adding a frame; a run of 0.5 with the default step
        // is exactly four updates.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            tweens.update(dt, dt);
    }
};

// Compares with a tolerance because the rotation tests multiply quaternions and cannot expect
// exact results.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndValueIsExact) {
    float x = 0;
    tweens.to(&x, 10.0f, {.duration = 1});
    run(0.5);
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, so 7.5 of 10. The end value, by contrast, is
    // compared exactly below.
    EXPECT_NEAR(x, 7.5f, 1e-5f);
    run(0.5);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, KillVersusComplete) {
    enum class Stop { Kill, KillCompleting, Complete };
    struct Case {
        Stop stop;
        float value;
        int completes;
    };
    // Columns are the way of stopping, the value left behind and the number of completion
    // callbacks. The tween is stopped halfway, so a plain kill leaves 5, while the other two jump
    // to 10.
    const Case cases[] = {{Stop::Kill, 5, 0}, {Stop::KillCompleting, 10, 1}, {Stop::Complete, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stop));
        float x = 0;
        int completes = 0, kills = 0;
        const TweenHandle h = tweens.to(&x, 10.0f,
                                        {.duration = 1,
                                         .ease = Ease::Linear,
                                         .onComplete = [&] { ++completes; },
                                         .onKill = [&] { ++kills; }});
        run(0.5);
        if (c.stop == Stop::Complete)
            tweens.complete(h);
        else
            tweens.kill(h, c.stop == Stop::KillCompleting);
        EXPECT_FALSE(tweens.isActive(h));
        // Another full second, to show that a stopped tween neither moves nor calls back again.
        run(1);
        EXPECT_EQ(x, c.value);
        EXPECT_EQ(completes, c.completes);
        // The kill callback runs once whichever way the tween ends, completion included.
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenTest, LoopValuesAtTimes) {
    // A loop type and count, the time to run, and the value and state expected then. For yoyo, odd
    // loops run backwards: at 3.25 loop 3 has gone a quarter of the way down, giving 7.5, while at
    // 40.75 loop 40 is going up. Incremental adds 10 for each finished loop, so 2.25 gives 20 +
    // 2.5. Running on to 5.0 stops at the three loops asked for, 30.
    struct Case {
        LoopType type;
        int loops;
        double at;
        float value;
        bool active;
    };
    // 0 -> 10, linear, one second per loop.
    const Case cases[] = {
        {LoopType::Yoyo, 2, 0.5, 5, true},
        {LoopType::Yoyo, 2, 1.0, 10, true},
        {LoopType::Yoyo, 2, 1.25, 7.5, true},
        {LoopType::Yoyo, 2, 2.0, 0, false},
        {LoopType::Yoyo, -1, 2.5, 5, true},
        {LoopType::Yoyo, -1, 3.25, 7.5, true},
        {LoopType::Yoyo, -1, 40.75, 7.5, true},
        {LoopType::Restart, 2, 0.5, 5, true},
        {LoopType::Restart, 2, 1.25, 2.5, true},
        {LoopType::Restart, 2, 2.0, 10, false},
        {LoopType::Restart, -1, 7.75, 7.5, true},
        {LoopType::Incremental, 3, 1.5, 15, true},
        {LoopType::Incremental, 3, 2.25, 22.5, true},
        {LoopType::Incremental, 3, 5.0, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " loops " << c.loops << " at " << c.at);
        float x = 0;
        const TweenHandle h =
            tweens.to(&x, 10.0f, {.duration = 1, .ease = Ease::Linear, .loops = c.loops, .loopType = c.type});
        run(c.at);
        EXPECT_NEAR(x, c.value, 1e-4f);
        EXPECT_EQ(tweens.isActive(h), c.active);
        // The endless cases are still running and point at x, which goes out of scope at the end
        // of this pass.
        tweens.killAll();
    }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
    float x = 0;
    tweens.to(&x, 1.0f, {.duration = 1, .ease = Ease::InQuad, .loops = 2, .loopType = LoopType::Yoyo});
    run(0.25);
    // In-quad at a quarter is 0.25 * 0.25. Easing the way back afresh, rather than mirroring it,
    // would give a different value at 1.75.
    EXPECT_NEAR(x, 0.0625f, 1e-5f);
    run(1.5); // 1.75: a quarter from the end of the way back is the same point
    EXPECT_NEAR(x, 0.0625f, 1e-5f);
}

TEST_F(TweenTest, LoopCallbacksRunPerLoopInOrder) {
    std::vector<std::string> events;
    float x = 0;
    tweens.to(&x, 1.0f,
              {.duration = 0.5f,
               .loops = 3,
               .onStart = [&] { events.push_back("start"); },
               .onStepComplete = [&] { events.push_back("step"); },
               .onComplete = [&] { events.push_back("complete"); },
               .onKill = [&] { events.push_back("kill"); }});
    run(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    // One big frame crosses all three loop ends.
    tweens.update(5, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "step", "step", "complete", "kill"}));
}

TEST_F(TweenTest, CompletingAnEndlessLoopStopsAtTheEndOfTheCurrentLoop) {
    float x = 0;
    int completes = 0;
    const TweenHandle h = tweens.to(&x, 10.0f,
                                    {.duration = 1,
                                     .ease = Ease::Linear,
                                     .loops = -1,
                                     .loopType = LoopType::Incremental,
                                     .onComplete = [&] { ++completes; }});
    run(2.5);
    tweens.complete(h);
    // At 2.5 s the third loop is under way, and its end is 3 * 10.
    EXPECT_NEAR(x, 30, 1e-4f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tweens.isActive(h));
}

TEST_F(TweenTest, DelayWaitsAndRelativeReadsStartAfterIt) {
    float x = 0;
    bool started = false;
    tweens.to(&x, 10.0f, {.duration = 1, .ease = Ease::Linear, .delay = 1, .relative = true, .onStart = [&] {
                              started = true;
                          }});
    run(0.5);
    EXPECT_FALSE(started);
    x = 100; // moved during the delay: the tween starts from here
    // The delay ends exactly here: the tween starts and reads 100 as its start value, but has no
    // time left over to move.
    run(0.5);
    EXPECT_TRUE(started);
    EXPECT_EQ(x, 100);
    run(0.5);
    EXPECT_NEAR(x, 105, 1e-4f);
    run(0.5);
    // Relative means the 10 is added to the start value, 100 + 10, not aimed for.
    EXPECT_EQ(x, 110);
}

TEST_F(TweenTest, FromShowsItsValueAtOnceAndEndsAtTheCurrentOne) {
    Vec3 scale(1, 2, 3);
    // With from set, the given value is the start, and the value held now becomes the end. It is
    // applied on creation, before the delay, so the old scale does not show in the meantime.
    tweens.to(&scale, Vec3(0), {.duration = 1, .ease = Ease::Linear, .delay = 0.5f, .from = true});
    expectNear(scale, Vec3(0));
    run(1);
    // One second less the 0.5 delay is half of the tween.
    expectNear(scale, Vec3(0.5f, 1, 1.5f));
    run(0.5);
    expectNear(scale, Vec3(1, 2, 3));
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    bool called = false, calledUnscaled = false;
    tweens.to(&scaled, 1.0f, {.duration = 1, .ease = Ease::Linear});
    tweens.to(&unscaled, 1.0f, {.duration = 1, .ease = Ease::Linear, .unscaled = true});
    tweens.delayedCall(0.5f, [&] { called = true; });
    // The final true puts this call on unscaled time.
    tweens.delayedCall(
        0.5f, [&] { calledUnscaled = true; }, true);
    tweens.update(0.25f, 0.25f);
    // 2.5 s of unscaled time with no scaled time, enough to end the unscaled tween and call but
    // not to move the others.
    for (int i = 0; i < 10; ++i)
        tweens.update(0, 0.25f);
    EXPECT_EQ(scaled, 0.25f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(calledUnscaled);
    // Brings the scaled time to 0.25 + 0.25, which is when the first call is due.
    tweens.update(0.25f, 0.25f);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstUpdateEvenAtTimeScaleZero) {
    float x = 0;
    int completes = 0;
    tweens.to(&x, 3.0f, {.duration = 0, .onComplete = [&] { ++completes; }});
    // Creating the tween changes nothing yet; even at zero length the value moves in the first
    // update.
    EXPECT_EQ(x, 0);
    tweens.update(0, 0);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, KillAllByTargetKillsOnlyThatTarget) {
    int a = 0, b = 0; // stand-ins for two scene objects
    float v[4] = {};
    const TweenHandle a1 = tweens.to(&v[0], 1.0f, {.target = &a});
    const TweenHandle a2 = tweens.delayedCall(
        1, [] {}, false, &a);
    const TweenHandle b1 = tweens.to(&v[1], 1.0f, {.target = &b});
    // A sequence holding a tween of `a` goes too, though the sequence's target is b.
    const TweenHandle seq = tweens.sequence({.target = &b})
                                .append(tweens.to(&v[2], 1.0f, {.target = &b}))
                                .append(tweens.to(&v[3], 1.0f, {.target = &a}));
    run(0.25);
    // Counts the tween, the delayed call and the sequence. The tweens inside the sequence are not
    // counted on their own.
    EXPECT_EQ(tweens.killAll(&a), 3);
    EXPECT_FALSE(tweens.isActive(a1));
    EXPECT_FALSE(tweens.isActive(a2));
    EXPECT_FALSE(tweens.isActive(seq));
    EXPECT_TRUE(tweens.isActive(b1));
    // A null target does not stand for all tweens: nothing is killed and the one left stays
    // active.
    EXPECT_EQ(tweens.killAll(nullptr), 0);
    EXPECT_EQ(tweens.activeCount(), 1u);
    // The second argument completes the tween first, which is why v[1] stands at its end value.
    EXPECT_EQ(tweens.killAll(&b, true), 1);
    EXPECT_EQ(v[1], 1.0f);
}

TEST_F(TweenTest, PauseAllAndPlayAllByTarget) {
    int a = 0;
    float x = 0, y = 0;
    tweens.to(&x, 1.0f, {.duration = 1, .ease = Ease::Linear, .target = &a});
    tweens.to(&y, 1.0f, {.duration = 1, .ease = Ease::Linear});
    // Returns how many tweens were affected. The one on y has no target and keeps running.
    EXPECT_EQ(tweens.pauseAll(&a), 1);
    run(0.5);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0.5f);
    EXPECT_EQ(tweens.playAll(&a), 1);
    run(0.25);
    // The paused half second does not count, so only the last 0.25 shows.
    EXPECT_EQ(x, 0.25f);
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
    float x = 0, y = 0;
    const TweenHandle old = tweens.to(&x, 1.0f);
    tweens.kill(old);
    run(0.125); // the slot is recycled
    const TweenHandle fresh = tweens.to(&y, 1.0f, {.duration = 1, .ease = Ease::Linear});
    // Both handles name the same slot, and only the generation tells them apart. The calls below
    // on the old handle must therefore not reach the new tween, which would otherwise be killed,
    // completed or paused.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_NE(fresh.generation, old.generation);
    tweens.kill(old, true);
    tweens.complete(old);
    tweens.pause(old);
    tweens.restart(old);
    EXPECT_FALSE(tweens.isActive(old));
    EXPECT_FALSE(tweens.isPlaying(old));
    EXPECT_EQ(tweens.elapsed(old), 0);
    tweens.kill(TweenHandle{});
    // The stale handle is no sequence to add to, so the fresh tween must stay on its own and keep
    // playing.
    tweens.append(old, fresh);
    run(0.5);
    EXPECT_TRUE(tweens.isPlaying(fresh));
    EXPECT_EQ(y, 0.5f);
    EXPECT_EQ(x, 0);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    float x = 0, y = 0, z = 0;
    // Declared ahead of the tweens because the callbacks capture them by reference and use them
    // once they are assigned.
    TweenHandle self, other, endless;
    int kills = 0, updates = 0, steps = 0;
    self = tweens.to(&x, 1.0f,
                     {.duration = 1,
                      .ease = Ease::Linear,
                      .onUpdate =
                          [&] {
                              ++updates;
                              // Kills the tween whose callback is running. It ends after one
                              // update with x at 0.125 and still reports its kill once.
                              tweens.kill(self);
                          },
                      .onKill = [&] { ++kills; }});
    // Completing kills a later tween before its turn in the same update.
    other = tweens.to(&y, 1.0f, {.duration = 1, .ease = Ease::Linear});
    tweens.to(&z, 1.0f, {.duration = 0, .onComplete = [&] { tweens.kill(other); }});
    endless = tweens.to(&z, 2.0f, {.duration = 0.25f, .loops = -1, .onStepComplete = [&] {
                                       ++steps;
                                       // Without an end to its loops, the tween stops only if the
                                       // manager notices the kill when the callback returns.
                                       // killAll then clears the rest while the same update is
                                       // still running.
                                       tweens.kill(endless);
                                       tweens.killAll();
                                   }});
    run(1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(x, 0.125f);
    EXPECT_EQ(y, 0.125f); // moved once, then killed by the zero-length tween's callback
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, TweenCreatedInACallbackStartsNextUpdate) {
    float x = 0, y = 0;
    // Lives outside the callback so that the test can look at the tween made inside it.
    TweenHandle second;
    tweens.to(&x, 1.0f, {.duration = 0.25f, .onComplete = [&] {
                             second = tweens.to(&y, 1.0f, {.duration = 1, .ease = Ease::Linear});
                         }});
    tweens.update(0.25f, 0.25f);
    EXPECT_TRUE(tweens.isActive(second));
    // A tween made during an update gets none of that update's time; a quarter of its second
    // passes only in the next one.
    EXPECT_EQ(tweens.elapsed(second), 0);
    EXPECT_EQ(y, 0);
    tweens.update(0.25f, 0.25f);
    EXPECT_EQ(y, 0.25f);
}

TEST_F(TweenTest, PausePlayAndQueries) {
    float x = 0;
    const TweenHandle h = tweens.to(&x, 1.0f, {.duration = 2, .ease = Ease::Linear, .delay = 0.5f});
    // The length leaves out the delay, while the elapsed time checked below includes it: 0.5 of
    // waiting and 0.5 of movement make 1.
    EXPECT_EQ(tweens.duration(h), 2);
    run(1);
    EXPECT_EQ(tweens.elapsed(h), 1);
    tweens.pause(h);
    EXPECT_TRUE(tweens.isActive(h));
    EXPECT_FALSE(tweens.isPlaying(h));
    run(1);
    // The paused second is not counted, so x is still 0.5 / 2.
    EXPECT_EQ(x, 0.25f);
    tweens.play(h);
    run(1);
    // 1.5 s of movement out of 2.
    EXPECT_EQ(x, 0.75f);
}

TEST_F(TweenTest, KeptTweenRestartsFromTheBeginning) {
    float alpha = 0;
    int completes = 0;
    // Up and down take 0.125 each, so a run lasts 0.25. With autoKill off the tween stays active
    // after it has completed, though no longer playing, and its handle can start it again.
    const TweenHandle flash = tweens.to(&alpha, 0.5f,
                                        {.duration = 0.125f,
                                         .ease = Ease::Linear,
                                         .loops = 2,
                                         .loopType = LoopType::Yoyo,
                                         .autoKill = false,
                                         .onComplete = [&] { ++completes; }});
    run(0.5);
    EXPECT_EQ(alpha, 0);
    EXPECT_TRUE(tweens.isActive(flash));
    EXPECT_FALSE(tweens.isPlaying(flash));
    tweens.restart(flash);
    run(0.125);
    EXPECT_EQ(alpha, 0.5f);
    run(0.125);
    EXPECT_EQ(alpha, 0);
    // One completion for the first run and one after the restart.
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, RotationsSlerpAndEulerSpinsBeyondATurn) {
    // Both start unrotated. q goes to its goal by the shortest arc, while spin has its angles
    // tweened and so can pass a full turn.
    Quat q(1, 0, 0, 0), spin(1, 0, 0, 0);
    auto getQ = [&] { return q; };
    auto setQ = [&](const Quat& v) { q = v; };
    tweens.to(getQ, setQ, eulerDegrees({0, 90, 0}), {.duration = 1, .ease = Ease::Linear});
    // 720 degrees about y: a slerp would take the short way and not move at all.
    tweens.rotateEuler([&] { return spin; }, [&](const Quat& v) { spin = v; }, Vec3(0, 720, 0),
                       {.duration = 1, .ease = Ease::Linear});
    run(0.5);
    expectNear(q * kForward, eulerDegrees({0, 45, 0}) * kForward);
    run(0.125); // 0.625 of 720 = 450 = 90 degrees
    expectNear(spin * kForward, kRight);
    run(0.375);
    // At the end q has turned 90 degrees, and spin has made two whole turns and faces forward
    // again.
    expectNear(q * kForward, kRight);
    expectNear(spin * kForward, kForward);
}

TEST_F(TweenTest, RelativeEulerTurnAddsToTheCurrentAngle) {
    Quat q = eulerDegrees({0, 90, 0});
    tweens.rotateEuler([&] { return q; }, [&](const Quat& v) { q = v; }, Vec3(0, 360, 0),
                       {.duration = 1, .ease = Ease::Linear, .relative = true});
    run(0.25);
    expectNear(q * kForward, -kForward); // 90 + 90
    run(0.75);
    // 90 + 360 is 450 degrees, the direction it started from; only the check on the way shows that
    // it moved.
    expectNear(q * kForward, kRight);
}

TEST_F(TweenTest, ColorAndVectorsThroughGetterAndSetter) {
    // This black is opaque, so going to an alpha of 0 is at 0.5 halfway.
    Color c = Color::rgb(0x000000);
    Vec2 v2(0);
    Vec4 v4(0);
    tweens.to([&] { return c; }, [&](const Color& v) { c = v; }, Color{1, 0.5f, 0, 0},
              {.ease = Ease::Linear});
    tweens.to(&v2, Vec2(2, 4), {.ease = Ease::Linear});
    tweens.to(&v4, Vec4(4), {.ease = Ease::Linear, .relative = true});
    // None of these tweens sets a duration, and half a second brings them halfway, so the default
    // is one second.
    run(0.5);
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_EQ(v2, Vec2(1, 2));
    EXPECT_EQ(v4, Vec4(2));
}

TEST_F(TweenTest, TweenValueHandsOutValuesAndCountsDown) {
    std::vector<int> shown;
    tweens.tweenValue(1.0f, 0.0f, 5.0f,
                      [&](float fill) {
                          // Rounding up keeps a number on show until its whole fifth has run out,
                          // and 0 appears only when the fill is exactly 0. At 0.25 s the fill is
                          // 0.95, and 4.75 still shows as 5.
                          const int n = static_cast<int>(std::ceil(5 * fill));
                          // The setter hands out a value per frame; only changes are kept.
                          if (shown.empty() || shown.back() != n) shown.push_back(n);
                      },
                      {.ease = Ease::Linear});
    run(5, 0.25f);
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

TEST_F(TweenTest, DelayedCallCanBeCancelled) {
    int calls = 0;
    const TweenHandle h = tweens.delayedCall(1, [&] { ++calls; });
    // Adds 10 rather than 1, so the total tells which of the two calls ran.
    tweens.delayedCall(1, [&] { calls += 10; });
    run(0.5);
    tweens.kill(h);
    run(1);
    EXPECT_EQ(calls, 10);
}

TEST_F(TweenTest, KillById) {
    float x = 0, y = 0;
    tweens.to(&x, 1.0f, {.id = "fade"});
    const TweenHandle keep = tweens.to(&y, 1.0f, {.id = "move"});
    // Returns the number killed, and the true completes the tween, so x is at its end value.
    EXPECT_EQ(tweens.killById("fade", true), 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(tweens.isActive(keep));
}

TEST_F(TweenTest, BadDefinitionsFallBackToSafeValues) {
    float x = 0;
    // Looping a zero length without end would never leave the update. The tween reaches its end
    // value once and is over.
    const TweenHandle h = tweens.to(&x, 1.0f, {.duration = -3, .loops = -1}); // zero length, forever
    tweens.update(0.125f, 0.125f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(tweens.isActive(h));
    float y = 0;
    // No usable number for the length, a negative delay and no loops: one short update is still
    // enough to reach the end value.
    tweens.to(&y, 1.0f, {.duration = std::nanf(""), .delay = -1, .loops = 0});
    tweens.update(0.125f, 0.125f);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(TweenTest, IncrementalRotationKeepsTurning) {
    Quat q(1, 0, 0, 0);
    tweens.to([&] { return q; }, [&](const Quat& v) { q = v; }, eulerDegrees({0, 60, 0}),
              {.duration = 1, .ease = Ease::Linear, .loops = 3, .loopType = LoopType::Incremental});
    run(1.5);
    // A turn of 60 for the first loop plus half of the next, 60 + 30.
    expectNear(q * kForward, eulerDegrees({0, 90, 0}) * kForward);
    run(1.5);
    // Three loops of 60 make 180 degrees, facing backwards.
    expectNear(q * kForward, -kForward);
}
