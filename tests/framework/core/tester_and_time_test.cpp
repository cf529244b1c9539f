/*
 * Checks the tester check, which compares a local address with a list of entries, and the time
 * server's clock. The tester check keeps its list, result and "already checked" flag in static
 * fields, so the test sets all three before each case and clears the list and the flag at the end.
 * The clock test ticks an engine by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "framework/core/framework_global_config.h"
#include "framework/core/time_server.h"

using Orvane::FrameworkGlobalConfig;

TEST(TesterCheck, AnAddressContainingAnEntryIsATesterAndTheCheckRunsOnce) {
    struct Case {
        std::vector<std::string> entries;
        std::string address;
        bool tester;
        bool checked;
    };
    const Case cases[] = {
        {{}, "192.168.1.42", false, false}, // nothing authored: no check
        {{"192.168.1."}, "192.168.1.42", true, true},
        {{"10.0.0.5", "192.168.7."}, "192.168.1.42", false, true},
    };
    for (const Case& c : cases) {
        FrameworkGlobalConfig::_TesterLocalAddress = c.entries;
        FrameworkGlobalConfig::IsTester = false;
        FrameworkGlobalConfig::_IsTesterChecked = false;
        FrameworkGlobalConfig::CheckTester(c.address);
        EXPECT_EQ(FrameworkGlobalConfig::IsTester, c.tester) << c.address;
        EXPECT_EQ(FrameworkGlobalConfig::_IsTesterChecked, c.checked) << c.address;
    }
    // Once checked, a later address changes nothing.
    FrameworkGlobalConfig::_TesterLocalAddress = {"172.16."};
    // The address matches the new entry, but the flag set by the last case above makes the call
    // return without looking.
    FrameworkGlobalConfig::CheckTester("172.16.0.1");
    EXPECT_FALSE(FrameworkGlobalConfig::IsTester);
    FrameworkGlobalConfig::_TesterLocalAddress.clear();
    FrameworkGlobalConfig::_IsTesterChecked = false;
}

TEST(TimeServer, IsAlwaysServerTimeAndMovesOnlyWhileUpdating) {
    eng::Engine engine;
    eng::SceneRegistry::global().add(
        "TimeServerTest", 0, [](eng::Scene& s) { s.create("TimeServer")->add<Orvane::TimeServer>(); });
    eng::Scene* scene = engine.scenes().loadImmediate("TimeServerTest");
    auto* ts = scene->findComponent<Orvane::TimeServer>();
    ASSERT_NE(ts, nullptr);
    EXPECT_TRUE(ts->IsServerTime());
    const auto start = ts->CurrentDateTime();
    for (int i = 0; i < 60; ++i)
        engine.tick(1.0 / 60.0);
    // A full second of ticks leaves the time where it was, because mIsTimeUpdated has not been set
    // yet.
    EXPECT_EQ(ts->CurrentDateTime(), start);
    ts->mIsTimeUpdated = true;
    engine.time().timeScale = 0; // unscaled time goes on
    for (int i = 0; i < 60; ++i)
        engine.tick(1.0 / 60.0);
    const double moved = std::chrono::duration<double>(ts->CurrentDateTime() - start).count();
    // Sixty steps of 1/60 s add up to one second; the tolerance allows for rounding in each step.
    EXPECT_NEAR(moved, 1.0, 1e-3);
}
