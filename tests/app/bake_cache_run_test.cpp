// Start-up work kept for later runs: a run with a warm bake cache shows the very pictures a
// run that made everything showed, and a damaged or stale cache file is reported and made
// again, never trusted.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/json.h"
#include "engine/render/presenter.h"
#include "support/driver_process.h"

using eng::Json;
using testing_support::DriverProcess;
using testing_support::freshDataDir;

namespace {

// The loading cover one second into a first run: painted figures, outlined texts, a gradient.
std::string loadingScreenshot(const std::string& cache, const std::string& name) {
    const std::string dir = freshDataDir("bake-run-" + name);
    const std::string shot = dir + "/shot.png";
    {
        DriverProcess game(
            {"--offscreen", "--data-dir", dir, "--cache-dir", cache, "--seed", "4", "--network", "online"});
        EXPECT_EQ(game.request({{"cmd", "advance"}, {"seconds", 1}})["ok"], true);
        const Json a = game.request({{"cmd", "screenshot"}, {"path", shot}});
        EXPECT_EQ(a["ok"], true) << a.dump();
        EXPECT_EQ(game.finish(), 0);
    }
    return eng::readFile(shot).value_or("") + "\n--log--\n" +
           eng::readFile(dir + "/quorrel.log").value_or("");
}

std::string picture(const std::string& run) {
    return run.substr(0, run.find("\n--log--\n"));
}

} // namespace

TEST(BakeCacheRun, AWarmRunShowsTheSamePicturesAndABrokenOrStaleFileIsMadeAgain) {
    if (!eng::OffscreenPresenter::displayAvailable()) GTEST_SKIP() << "no surfaceless EGL display here";
    const std::string cache = freshDataDir("bake-run-cache");
    const std::string cold = loadingScreenshot(cache, "cold");
    ASSERT_FALSE(picture(cold).empty());
    for (const char* kept : {"sound_set.bake", "sprites.bake", "fonts.bake"})
        EXPECT_TRUE(std::filesystem::exists(cache + "/" + kept)) << kept;
    const std::string sprites = eng::readFile(cache + "/sprites.bake").value_or("");
    ASSERT_GT(sprites.size(), 64u);

    const std::string warm = loadingScreenshot(cache, "warm");
    EXPECT_EQ(picture(warm), picture(cold)) << "the pictures read back differ from the painted ones";

    // The header: magic and format (8 bytes), then the writing build's identity, length first.
    constexpr size_t kBuildIdByte = 8 + 8;
    struct Broken {
        const char* what;
        std::function<std::string(std::string)> spoil;
        const char* logged;
    };
    const Broken cases[] = {
        {"a flipped payload byte",
         [](std::string b) {
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x20);
             return b;
         },
         "sprites.bake fails its checksum"},
        {"another build's file",
         [&](std::string b) {
             b[kBuildIdByte] = static_cast<char>(b[kBuildIdByte] ^ 0x01);
             return b;
         },
         "sprites.bake is from another build"},
        {"a file cut short", [](std::string b) { return b.substr(0, b.size() / 3); },
         "sprites.bake is damaged"},
        {"not a cache file at all", [](std::string) { return std::string("{\"sprites\": []}"); },
         "sprites.bake is damaged"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(eng::writeFileAtomic(cache + "/sprites.bake", c.spoil(sprites)));
        const std::string mended = loadingScreenshot(cache, "mended");
        EXPECT_EQ(picture(mended), picture(cold));
        EXPECT_NE(mended.find(c.logged), std::string::npos);
        EXPECT_EQ(eng::readFile(cache + "/sprites.bake").value_or(""), sprites) << "made again and kept";
    }
}
