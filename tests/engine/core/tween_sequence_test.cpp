/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline and then drive them
 * as a unit. The tests build a sequence by chaining calls, step the manager by hand and compare
 * the tweened floats and the recorded event names at chosen times. Once a tween is in a sequence,
 * its own clock, pause and kill no longer count; the sequence decides. Building has to be finished
 * before the first update, since a running sequence refuses additions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tween.h"

using namespace eng;

namespace {

class SequenceTest : public ::testing::Test {
  protected:
    TweenManager tweens;
    std::vector<std::string> events;
    void run(double seconds, float dt = 0.125f) {
        // The small margin stops rounding in t from adding a frame. The default step of 0.125 is
        // exact in binary, which is why many checks can compare floats with EXPECT_EQ.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            tweens.update(dt, dt);
    }
    // The returned callback holds its own copy of the text but points back to the fixture, so it
    // must not outlive the test.
    auto note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    // Duration and ease are overwritten here, so setting them in def has no effect; other options
    // such as delay pass through.
    TweenHandle linear(float* v, float end, float seconds, TweenDef def = {}) {
        def.duration = seconds;
        def.ease = Ease::Linear;
        return tweens.to(v, end, std::move(def));
    }
};

} // namespace

// a: 0..1 append, interval 0.5, callback at 1.5, b: 1.5..2.5 append, c joins b,
// d inserted at 0.25 for 0.5, a callback inserted at 2.
TEST_F(SequenceTest, TimingOfAppendInsertIntervalCallbackAndJoin) {
    float a = 0, b = 0, c = 0, d = 0;
    const Sequence seq = tweens.sequence({.onComplete = note("done")})
                             .append(linear(&a, 1, 1))
                             .appendInterval(0.5f)
                             .appendCallback(note("cb"))
                             .append(linear(&b, 1, 1))
                             .join(linear(&c, 1, 1))
                             .insert(0.25f, linear(&d, 1, 0.5f))
                             .insertCallback(2, note("cb2"));
    // 1 for a, 0.5 of pause and 1 for b. The joined and inserted parts lie within that span and do
    // not lengthen it.
    EXPECT_EQ(tweens.duration(seq), 2.5f);
    struct Check {
        double at;
        float a, b, c, d;
        size_t events;
    };
    // Each row is a time, the four values and the number of events so far. A callback due exactly
    // at the row's time has already run: the row for 1.5 counts one event, the row for 2.0 two.
    const Check checks[] = {
        {0.25, 0.25f, 0, 0, 0, 0}, {0.5, 0.5f, 0, 0, 0.5f, 0}, {1.0, 1, 0, 0, 1, 0},
        {1.5, 1, 0, 0, 1, 1},      {2.0, 1, 0.5f, 0.5f, 1, 2}, {2.5, 1, 1, 1, 1, 3},
    };
    double now = 0;
    for (const Check& k : checks) {
        SCOPED_TRACE(k.at);
        // Only the difference is run, because the same sequence carries on from row to row.
        run(k.at - now);
        now = k.at;
        EXPECT_EQ(a, k.a);
        EXPECT_EQ(b, k.b);
        EXPECT_EQ(c, k.c);
        EXPECT_EQ(d, k.d);
        EXPECT_EQ(events.size(), k.events);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"cb", "cb2", "done"}));
    EXPECT_FALSE(tweens.isActive(seq));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(SequenceTest, CallbackAtTheStartRunsOnTheFirstUpdate) {
    tweens.sequence().appendCallback(note("first")).appendInterval(1);
    // Even an update of zero length runs what is due at time 0.
    tweens.update(0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"first"}));
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheSequence) {
    float a = 0;
    const TweenHandle inner = linear(&a, 1, 1, {.unscaled = true});
    const Sequence seq = tweens.sequence({.delay = 0.5f}).append(inner);
    tweens.pause(inner); // ignored: the sequence owns it
    // Half a second of unscaled time passes. The inner tween asked for unscaled time, but inside
    // the sequence that option has no effect.
    for (int i = 0; i < 4; ++i)
        tweens.update(0, 0.125f);
    EXPECT_EQ(a, 0); // the sequence is on scaled time, which is frozen
    run(0.75);
    // 0.75 s of scaled time less the delay of 0.5 leaves 0.25 of the one-second tween.
    EXPECT_EQ(a, 0.25f);
    tweens.pause(seq);
    run(0.5);
    EXPECT_EQ(a, 0.25f);
    tweens.kill(inner); // ignored too
    EXPECT_TRUE(tweens.isActive(inner));
}

TEST_F(SequenceTest, RestartLoopsRewindTheContents) {
    float a = 0, b = 0;
    int steps = 0;
    tweens.sequence({.loops = 2, .onStepComplete = [&] { ++steps; }})
        .append(linear(&a, 1, 1))
        .append(linear(&b, 1, 1));
    // One loop is 2 s, so this is 0.25 into the second: a is under way again and b is back at its
    // start.
    run(2.25);
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(b, 0); // rewound, not yet reached
    EXPECT_EQ(steps, 1);
    run(1.75);
    // The last loop is not rewound; the values stay at their ends.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(steps, 2);
}

// The same contents directly in a yoyo sequence, or inside a sequence nested in one.
TEST_F(SequenceTest, YoyoSequencePlaysBackwards) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested);
        // The recorded events belong to the fixture, so the second pass would otherwise still see
        // those of the first.
        events.clear();
        float a = 0, b = 0;
        Sequence outer =
            tweens.sequence({.loops = 2, .loopType = LoopType::Yoyo, .onComplete = note("done")});
        Sequence contents = nested ? tweens.sequence() : outer;
        contents.append(linear(&a, 1, 1)).appendCallback(note("middle")).append(linear(&b, 1, 1));
        if (nested) outer.append(contents);
        run(2.5); // back half way: b is unwinding
        // The way back starts at 2 s, so at 2.5 the timeline stands at 1.5: a is still at its end
        // and b is half done.
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 0.5f);
        run(1);
        EXPECT_EQ(a, 0.5f);
        EXPECT_EQ(b, 0);
        run(0.5);
        EXPECT_EQ(a, 0);
        // "middle" is there once: the callback runs on the way forward and is not repeated on the
        // way back.
        EXPECT_EQ(events, (std::vector<std::string>{"middle", "done"}));
        EXPECT_EQ(tweens.activeCount(), 0u);
    }
}

TEST_F(SequenceTest, SameValueMovedTwiceRewindsToTheFirstStart) {
    float scale = 1;
    tweens.sequence({.loops = 2})
        .append(linear(&scale, 2, 1))
        .appendInterval(0.5f)
        .append(linear(&scale, 0, 1));
    run(2.25);
    // 0.75 into the second move, from 2 towards 0, gives 0.5.
    EXPECT_EQ(scale, 0.5f); // the second move started from 2
    run(0.5);               // 0.25 into the second loop
    // The rewind must undo both moves and land on the original 1, from which a quarter of the way
    // to 2 is 1.25. Going back only to the start of the second move would leave 2.
    EXPECT_EQ(scale, 1.25f);
}

TEST_F(SequenceTest, CompleteRunsEverythingLeft) {
    float a = 0, b = 0;
    int innerCompletes = 0;
    const Sequence seq = tweens.sequence({.onComplete = note("done")})
                             .append(linear(&a, 1, 1, {.onComplete = [&] { ++innerCompletes; }}))
                             .appendCallback(note("cb"))
                             .append(linear(&b, 1, 1, {.delay = 1}));
    run(0.5);
    // Finishes the half-done tween, runs the pending callback and carries b to its end despite its
    // own delay of 1 s.
    tweens.complete(seq);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(innerCompletes, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"cb", "done"}));
    EXPECT_FALSE(tweens.isActive(seq));
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweensWithoutCompleting) {
    float a = 0;
    int kills = 0;
    const TweenHandle inner = linear(&a, 1, 1, {.onKill = [&] { ++kills; }});
    const Sequence seq =
        tweens.sequence({.onComplete = note("done")}).append(inner).appendCallback(note("cb"));
    run(0.5);
    tweens.kill(seq);
    run(1);
    EXPECT_FALSE(tweens.isActive(inner));
    EXPECT_EQ(kills, 1);
    // The kill leaves the value where it was, halfway.
    EXPECT_EQ(a, 0.5f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, SequenceKilledFromItsOwnCallback) {
    float a = 0;
    // Declared before it is assigned so that the callback can capture it by reference and find the
    // finished handle when it runs.
    TweenHandle seq;
    seq = tweens.sequence()
              .appendCallback([&] { tweens.kill(seq); })
              .append(linear(&a, 1, 1))
              .appendCallback(note("never"));
    run(1.5);
    // The callback is at time 0, so the kill comes before the tween behind it has moved.
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(SequenceTest, SequencesNestAndCannotBeChangedOnceRunning) {
    float a = 0, b = 0;
    const Sequence inner = tweens.sequence().append(linear(&a, 1, 1)).appendCallback(note("inner"));
    Sequence outer = tweens.sequence({.loops = 2}).appendInterval(0.5f).append(inner);
    run(1.0);
    // A loop of outer is 0.5 of pause plus 1 s of inner, so at 1.0 the inner sequence is halfway.
    EXPECT_EQ(a, 0.5f);
    const TweenHandle late = linear(&b, 1, 4);
    outer.append(late); // refused: already running
    run(2.0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "inner"}));
    EXPECT_FALSE(tweens.isActive(outer));
    // 2 s of its 4 s have passed since it was made.
    EXPECT_EQ(b, 0.5f); // the refused tween runs on its own
    EXPECT_TRUE(tweens.isActive(late));
}

TEST_F(SequenceTest, ATweenCannotJoinTwoSequences) {
    float a = 0;
    const TweenHandle t = linear(&a, 1, 1);
    const Sequence first = tweens.sequence().append(t);
    const Sequence second = tweens.sequence().append(t);
    EXPECT_EQ(tweens.duration(first), 1);
    // The second append is ignored and adds no length, so that sequence stays empty.
    EXPECT_EQ(tweens.duration(second), 0);
}

TEST_F(SequenceTest, CallbacksRunOncePerLoopAndInsertKeepsTimeOrder) {
    float a = 0;
    tweens.sequence({.loops = 3})
        .append(linear(&a, 1, 0.5f))
        .appendCallback(note("end"))
        .insertCallback(0, note("start"))
        .insertCallback(0.25f, note("quarter"));
    run(1.5);
    const std::vector<std::string> loop{"start", "quarter", "end"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), loop.begin(), loop.end());
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, RelativeTweenInASequenceReadsItsStartWhenReached) {
    float x = 0;
    tweens.sequence({.delay = 0.5f})
        .append(linear(&x, 1, 0.5f))
        .append(linear(&x, 10, 0.5f, {.relative = true}));
    run(0.25);
    x = 5; // nothing has started yet: the first tween starts from here
    run(0.5);
    // 0.75 s in all less the 0.5 delay is halfway through the first tween, from 5 to 1.
    EXPECT_EQ(x, 3);
    run(0.5);
    EXPECT_EQ(x, 6); // half of +10 from 1
    run(0.25);
    // The relative tween starts from the 1 that the first one left, so it ends at 1 + 10.
    EXPECT_EQ(x, 11);
}

TEST_F(SequenceTest, UnscaledSequenceRunsAtTimeScaleZero) {
    float x = 0;
    const TweenHandle seq = tweens.sequence({.unscaled = true}).append(linear(&x, 1, 1));
    for (int i = 0; i < 4; ++i)
        tweens.update(0, 0.25f);
    EXPECT_EQ(x, 1);
    EXPECT_FALSE(tweens.isActive(seq));
}

TEST_F(SequenceTest, CompletingAnEndlessSequenceEndsItsCurrentLoop) {
    float x = 0;
    int steps = 0;
    const TweenHandle seq =
        tweens.sequence({.loops = -1, .onStepComplete = [&] { ++steps; }}).append(linear(&x, 1, 1));
    run(2.5);
    EXPECT_EQ(x, 0.5f);
    tweens.complete(seq);
    // At 2.5 s the third loop is half done. Completing finishes that loop and stops, which also
    // accounts for the third step callback.
    EXPECT_EQ(x, 1);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(tweens.isActive(seq));
}
