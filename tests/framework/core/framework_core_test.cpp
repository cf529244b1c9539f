/*
 * Checks small building blocks of the framework: URL file names, the cached reachability answer,
 * random picks, the clock, events and the main thread dispatcher. Where time or frames matter, a
 * test makes its own engine and ticks it by hand at 1/60 s, so the outcome depends on the number
 * of ticks and not on the machine's speed. Utility and the dispatcher hold static state, which the
 * tests that depend on it clear first.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/core/event.h"
#include "framework/core/main_thread_dispatcher.h"
#include "framework/core/utility.h"

using Orvane::MainThreadDispatcher;
using Orvane::Utility;

TEST(Utility, UrlFileNames) {
    // A null name is expected when the URL is null or has no slash, and an empty one when it ends
    // in a slash. The query is cut off before the last slash is looked for, otherwise "?token=a/b"
    // would give "b".
    const struct {
        std::optional<std::string> url;
        std::optional<std::string> name;
    } cases[] = {
        {"https://cdn.example.com/promo/video1.mp4", "video1.mp4"},
        {"https://cdn.example.com/promo/video1.mp4?token=a/b", "video1.mp4"},
        {"https://cdn.example.com/promo/", ""},
        {"video1.mp4", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<std::string_view> in;
        if (c.url) in = *c.url;
        EXPECT_EQ(Utility::GetUrlFilename(in), c.name) << c.url.value_or("null");
    }
}

TEST(Utility, ReachabilityIsAskedAtMostEveryThreeSecondsOfRealTime) {
    Utility::Reset();
    eng::Engine engine;
    bool online = true;
    int asks = 0;
    Utility::SetReachability([&] {
        ++asks;
        return online;
    });
    EXPECT_TRUE(Utility::DelayHasInternet());
    online = false;
    for (int i = 0; i < 60; ++i)
        engine.tick(1.0 / 60.0);
    EXPECT_TRUE(Utility::DelayHasInternet()); // 1 s later: the cached answer
    engine.time().timeScale = 0;              // real time counts, not game time
    // 130 more ticks make about 3.17 s since the first question, just past the three seconds, so
    // the source is asked a second time.
    for (int i = 0; i < 130; ++i)
        engine.tick(1.0 / 60.0);
    EXPECT_FALSE(Utility::DelayHasInternet());
    EXPECT_EQ(asks, 2);
    // The reachability source refers to locals of this test and must not stay behind in the static
    // state.
    Utility::Reset();
}

TEST(Utility, ARandomItemOfAnEmptyListIsNull) {
    const std::vector<int> none;
    EXPECT_EQ(Utility::RandomItem(none), nullptr);
    const std::vector<int> one = {4};
    EXPECT_EQ(*Utility::RandomItem(one), 4);
}

TEST(Utility, TheClockCountsFromYearOne) {
    // 2020-01-01 is 63,713,433,600 s after 0001-01-01.
    EXPECT_GT(Utility::GetCurrentTimeSecond(), 63713433600.0);
}

TEST(Event, AListenerRemovedWhileRaisingIsNotCalledAgain) {
    Orvane::Event<int> e;
    std::vector<std::string> calls;
    // The listener's id is known only after add() returns, so the first listener reads it by
    // reference when it is raised.
    int second = 0;
    e.add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.remove(second);
        e.add([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = e.add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    e.invoke(1);
    e.invoke(2);
    // The first listener runs in both raises and adds a "late" one each time. A listener added
    // during a raise waits for the next, so invoke(2) calls only the one added by invoke(1).
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

TEST(MainThreadDispatcher, WorkFromOtherThreadsRunsOnTheMainThreadInOrderNextFrame) {
    MainThreadDispatcher::Clear();
    eng::Engine engine;
    eng::SceneRegistry::global().add("DispatchTest", 1,
                                     [](eng::Scene& s) { s.create("D")->add<MainThreadDispatcher>(); });
    engine.scenes().setResident(engine.scenes().loadImmediate("DispatchTest"));
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool onMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            MainThreadDispatcher::Enqueue(std::function<void()>([&, i] {
                ran.push_back(i);
                onMain = onMain && std::this_thread::get_id() == mainThread;
                // Queued from the work itself: waits for the next frame.
                if (i == 2) MainThreadDispatcher::Enqueue(std::function<void()>([&] { ran.push_back(9); }));
            }));
    });
    // Joining first makes all three items queued before the checks, and the empty list then shows
    // that Enqueue does not run the work itself.
    worker.join();
    EXPECT_TRUE(ran.empty());
    engine.tick(1.0 / 60.0);
    // The item with i == 2 has already queued the 9 by now. It is absent because a frame runs only
    // what was queued before it began its work.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(onMain);
    engine.tick(1.0 / 60.0);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 9}));
}
