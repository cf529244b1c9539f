/*
 * Checks that reading a key as the wrong kind yields the caller's fallback, with no conversion
 * between "3" and 3.
 */
#include <gtest/gtest.h>

#include "data/store/memory_store.h"

namespace {

TEST(MemoryStore, KindsDoNotMix) {
    MemoryStore s;
    s.setInt("n", 3);
    s.setString("t", "3");
    EXPECT_EQ(s.getInt("n", 0), 3);
    EXPECT_EQ(s.getString("n", "fallback"), "fallback");
    EXPECT_EQ(s.getInt("t", -1), -1);
    EXPECT_TRUE(s.hasKey("t"));
    EXPECT_FALSE(s.hasKey("u"));
    EXPECT_EQ(s.writes(), 2);
}

} // namespace
