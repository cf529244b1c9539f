// Start-up work kept for later runs: a run with a warm bake cache shows the very pictures a
// run that made everything showed, and a damaged cache file is made again, not trusted.
#include <gtest/gtest.h>

#include <filesystem>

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
        testing_support::LeakCheckOffForChildren noLeakCheck;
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

TEST(BakeCacheRun, AWarmRunShowsTheSamePicturesAndADamagedFileIsMadeAgain) {
    if (!eng::OffscreenPresenter::displayAvailable()) GTEST_SKIP() << "no surfaceless EGL display here";
    const std::string cache = freshDataDir("bake-run-cache");
    const std::string cold = loadingScreenshot(cache, "cold");
    ASSERT_FALSE(picture(cold).empty());
    for (const char* kept : {"sound_set.bake", "sprites.bake", "fonts.bake"})
        EXPECT_TRUE(std::filesystem::exists(cache + "/" + kept)) << kept;
    const std::string sprites = eng::readFile(cache + "/sprites.bake").value_or("");

    const std::string warm = loadingScreenshot(cache, "warm");
    EXPECT_EQ(picture(warm), picture(cold)) << "the pictures read back differ from the painted ones";

    std::string damaged = sprites;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x20);
    ASSERT_TRUE(eng::writeFileAtomic(cache + "/sprites.bake", damaged));
    const std::string mended = loadingScreenshot(cache, "mended");
    EXPECT_EQ(picture(mended), picture(cold));
    EXPECT_NE(mended.find("sprites.bake fails its checksum"), std::string::npos);
    EXPECT_EQ(eng::readFile(cache + "/sprites.bake").value_or(""), sprites) << "made again and kept";
}
