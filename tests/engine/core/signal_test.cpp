/*
 * Checks that listeners can be removed and added from inside a running invoke: a removed one is
 * skipped at once, an added one first hears the next invoke.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Signal, ListenersMayComeAndGoDuringAnInvoke) {
    eng::Signal<int> signal;
    std::vector<int> heard;
    int second = 0, added = 0;
    const int first = signal.add([&](int v) {
        heard.push_back(v);
        signal.remove(second); // a listener later in the list stops at once
        added = signal.add([&](int w) { heard.push_back(100 + w); });
    });
    second = signal.add([&](int v) { heard.push_back(-v); });
    signal.invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    signal.remove(first);
    signal.invoke(2);
    // Only the added listener is left, giving 100 + 2.
    EXPECT_EQ(heard, (std::vector<int>{1, 102}));
    EXPECT_EQ(signal.size(), 1u);
    signal.remove(added);
    EXPECT_EQ(signal.size(), 0u);
}

} // namespace
