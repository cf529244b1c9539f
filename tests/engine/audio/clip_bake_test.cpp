// Clips made by code: kept by the first run, read back bit for bit by the next, made again
// when the kept file cannot be trusted; and clips made on another thread wait for the first
// lookup.
#include "engine/audio/clip_bake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <thread>

#include <unistd.h>

#include "engine/core/bake_cache.h"
#include "engine/core/json.h"

namespace {

using namespace eng;

// The counter goes up on every call, which lets a test tell a set that was made from one that was
// read back. One clip is mono and the other stereo at 44100, so the channel count and the rate
// have to survive storage as well as the samples.
std::vector<ClipRef> makeClips(int& made) {
    ++made;
    std::vector<float> tone(4800), stereo(9600);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::sin(float(i) * 0.05f) * 0.5f;
    for (size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = float(i % 97) / 97.0f - 0.5f;
    return {AudioClip::mono("tone", tone), AudioClip::create("noise", 2, 44100, stereo)};
}

// ASSERT_EQ leaves only this helper, so on a size mismatch the loop is skipped and no index runs
// past the shorter list, while the calling test goes on. Samples are compared exactly, with no
// tolerance, and the four-iterator std::equal also fails on different lengths.
void expectSame(const std::vector<ClipRef>& a, const std::vector<ClipRef>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->name(), b[i]->name());
        EXPECT_EQ(a[i]->channels(), b[i]->channels());
        EXPECT_EQ(a[i]->sampleRate(), b[i]->sampleRate());
        EXPECT_TRUE(std::equal(a[i]->samples().begin(), a[i]->samples().end(), b[i]->samples().begin(),
                               b[i]->samples().end()));
    }
}

struct ClipBake : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::string dir =
        std::filesystem::temp_directory_path() / ("quorrel-clip-bake-" + std::to_string(::getpid()));
    void SetUp() override { BakeCache::global().setFolder(dir); }
    // The cache is global and outlives the fixture, so it is pointed away from the folder before
    // the folder is deleted.
    void TearDown() override {
        BakeCache::global().setFolder("");
        std::filesystem::remove_all(dir);
    }
};

} // namespace

TEST_F(ClipBake, TheNextRunReadsWhatTheFirstMadeAndADamagedFileIsMadeAgain) {
    int made = 0;
    const auto make = [&] { return makeClips(made); };
    const std::vector<ClipRef> first = bakedClips("clips", 1, make);
    const std::vector<ClipRef> second = bakedClips("clips", 1, make);
    EXPECT_EQ(made, 1);
    expectSame(first, second);

    const std::string file = dir + "/clips.bake";
    std::string bytes = readFile(file).value();
    // XOR with a non-zero mask changes the byte whatever its value, and the file keeps its length,
    // so the damage can only be noticed from the content.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
    ASSERT_TRUE(writeFileAtomic(file, bytes));
    expectSame(bakedClips("clips", 1, make), first);
    EXPECT_EQ(made, 2);
    expectSame(bakedClips("clips", 1, make), first); // and kept again
    EXPECT_EQ(made, 2);
}

TEST(AudioClipsLater, LookupsWaitForClipsMadeElsewhereAndLaterAddsWin) {
    AudioClips clips;
    std::promise<std::vector<ClipRef>> promise;
    // The future is registered before any thread has begun to fill it.
    clips.addLater(promise.get_future());
    std::thread maker([&] {
        promise.set_value({AudioClip::mono("a", {0.1f}), AudioClip::mono("b", {0.2f})});
    });
    // EXPECT rather than ASSERT matters here: an early return would destroy a thread that is still
    // joinable, which ends the whole process.
    EXPECT_NE(clips.find("a"), nullptr); // waits for the maker
    maker.join();
    EXPECT_EQ(clips.names(), (std::vector<std::string>{"a", "b"}));

    std::promise<std::vector<ClipRef>> again;
    // This future is ready before it is registered, so the result for "b" depends on the order of
    // the addLater and add calls, not on waiting: 0.3 must replace both 0.2 and 0.9.
    again.set_value({AudioClip::mono("b", {0.9f})});
    clips.addLater(again.get_future());
    clips.add(AudioClip::mono("b", {0.3f})); // after the later registration: this one stays
    EXPECT_EQ(clips.find("b")->sample(0, 0), 0.3f);
}
