// Offscreen pictures of the candy: half cut, cracked, shattered. Each is written under the
// build folder for a person to look at, and checked for what must be on screen.
#include <filesystem>

#include "modes/dalgona/candy_run.h"
#include <gtest/gtest.h>

using eng::Json;
using testing_support::CandyRun;

namespace {

std::string shotPath(const std::string& name) {
    const auto dir = std::filesystem::path(QUORREL_BINARY_DIR) / "test-data" / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / ("dalgona_" + name + ".png")).string();
}

Json shoot(CandyRun& c, const std::string& name) {
    return c.run.request({{"cmd", "screenshot"}, {"path", shotPath(name)}});
}

} // namespace

TEST(CandyScreenshot, HalfCut) {
    CandyRun c("candy-shot-half", 2, true);
    ASSERT_TRUE(c.play());
    c.traceGroove(0.5f, false);
    const Json a = shoot(c, "half_cut");
    ASSERT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_GT(a["width"].get<int>(), 0);
    EXPECT_GT(a["height"].get<int>(), a["width"].get<int>()); // portrait
}

TEST(CandyScreenshot, CrackedThenShattered) {
    CandyRun c("candy-shot-crack", 3, true);
    ASSERT_TRUE(c.play());
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(c.stabShape(), 0);
        c.run.frames(25);
    }
    EXPECT_EQ(c.state()["cracks"], 2);
    Json a = shoot(c, "cracked");
    ASSERT_TRUE(a.value("ok", false)) << a.dump();
    ASSERT_GT(c.stabShape(), 0);
    c.run.frames(10);
    a = shoot(c, "shattered");
    ASSERT_TRUE(a.value("ok", false)) << a.dump();
}
