/*
 * Plays short generated clips through a VideoPlayer and checks its target texture, sound, end
 * event and log. makePlayer sets up the player, and run ticks it while folding the texture's
 * changes into a Playback, which the tests compare with the clip's own colours and rate. Since the
 * fixture waits for the decode thread before a tick, frame counts can be held to within a frame or
 * two.
 */
#include <algorithm>
#include <vector>

#include "data/log_capture.h"
#include "media_fixture.h"

namespace mediatest {
namespace {

// Neighbours differ by far more than the 16 that near() forgives, so a skipped or swapped picture
// can't pass. At 10 a second the six make the 0.6 s clip.
const std::vector<Rgb> kColours = {{220, 30, 30},   {30, 200, 40}, {30, 40, 220},
                                   {240, 240, 240}, {20, 20, 20},  {230, 220, 40}};

// colours and ticks grow together, one entry each per picture. endTick stays -1 until the first
// end and then holds that frame's index, counted from 0.
struct Playback {
    std::vector<Rgb> colours; // each picture change, in order
    std::vector<int> ticks;   // how many frames each stayed
    int ends = 0;
    int endTick = -1;
};

class VideoPlayerTest : public MediaFixture {
  protected:
    // Doesn't start playback, so a test can still set looping or a target texture before play().
    VideoPlayer* makePlayer(const std::string& path, bool withSound) {
        SceneObject* o = scene->create("Video");
        auto* player = o->add<VideoPlayer>();
        player->url = path;
        if (withSound) player->audioOutput = o->add<AudioSource>();
        return player;
    }

    Playback run(VideoPlayer* player, int frames) {
        Playback p;
        player->loopPointReached.add([&] { ++p.ends; });
        uint32_t version = 0;
        for (int i = 0; i < frames; ++i) {
            tick(player);
            // Keeps only the first end; later ones from a looping clip raise the count but leave
            // endTick alone.
            if (p.ends > 0 && p.endTick < 0) p.endTick = i;
            const Image& image = *player->targetTexture;
            // Width 0 means there is no picture yet, and such frames count towards no colour.
            if (image.width == 0) continue;
            if (image.version != version) {
                version = image.version;
                const Rgb c = centre(image);
                // A new version alone is not a new picture. The centre must differ by more than 4
                // in some channel from the last colour noted, so small coding differences extend
                // the current entry.
                if (p.colours.empty() || !near(c, p.colours.back(), 4)) {
                    p.colours.push_back(c);
                    p.ticks.push_back(0);
                }
            }
            // Outside the version check, so a picture that stays on keeps counting: at 10 pictures
            // and 60 ticks a second each gathers about 6.
            if (!p.ticks.empty()) ++p.ticks.back();
        }
        return p;
    }
};

TEST_F(VideoPlayerTest, ShowsTheColoursInOrderAtTheClipsFrameRateAndEndsOnce) {
    // Pictures coded out of display order, as real movies have them.
    const std::string path =
        clip("colours.mp4", {.fps = 10, .colours = kColours, .withTone = true, .bFrames = true});
    VideoPlayer* player = makePlayer(path, true);
    player->play();
    const Playback p = run(player, 90); // 1.5 s for a 0.6 s clip

    // Must stop here on a mismatch, because the loop below indexes p.colours up to the size of
    // kColours.
    ASSERT_EQ(p.colours.size(), kColours.size());
    for (size_t i = 0; i < kColours.size(); ++i)
        EXPECT_TRUE(near(p.colours[i], kColours[i])) << "picture " << i;
    // 10 pictures a second at 60 frames a second: six frames each (the last stays on).
    for (size_t i = 0; i + 1 < p.ticks.size(); ++i)
        EXPECT_NEAR(p.ticks[i], 6, 1) << "picture " << i;
    EXPECT_EQ(p.ends, 1);
    EXPECT_NEAR(p.endTick, 36, 2); // the clip's 0.6 s, counted from its first picture
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(near(centre(*player->targetTexture), kColours.back()));
    // After the end the frame number stands at the picture count, 6, although the last picture is
    // still on show.
    EXPECT_EQ(player->frame(), static_cast<int64_t>(kColours.size()));
}

TEST_F(VideoPlayerTest, LoopsWithItsSoundThroughTheMixer) {
    const std::string path =
        clip("tone.mp4", {.fps = 10, .colours = {{220, 30, 30}, {30, 40, 220}}, .withTone = true});
    VideoPlayer* player = makePlayer(path, true);
    player->isLooping = true;
    audio.nullDevice()->setRecording(true);
    player->play();
    const Playback p = run(player, 60); // 1 s of a 0.2 s clip

    EXPECT_TRUE(player->isPlaying());
    // One pass takes 12 frames, so 60 frames hold five, the last ending right at the edge of the
    // run. That is why 4 give or take 1 is asked for.
    EXPECT_NEAR(p.ends, 4, 1);
    ASSERT_GE(p.colours.size(), 8u);
    // The colours must go on alternating across the loop point, so even entries are the first
    // colour and odd ones the second.
    for (size_t i = 0; i < p.colours.size(); ++i)
        EXPECT_TRUE(near(p.colours[i], i % 2 ? Rgb{30, 40, 220} : Rgb{220, 30, 30})) << "picture " << i;
    AudioSource* sound = player->audioOutput.get();
    ASSERT_TRUE(sound->clip);
    EXPECT_NEAR(sound->clip->length(), 0.2, 0.05);
    EXPECT_TRUE(sound->isPlaying());
    const std::vector<float>& heard = audio.nullDevice()->recorded();
    const float peak = heard.empty() ? 0 : *std::max_element(heard.begin(), heard.end());
    EXPECT_GT(peak, 0.2f) << "the tone did not reach the mixer's output";

    player->stop();
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(VideoPlayerTest, ScalesPicturesToAGivenTarget) {
    const std::string path = clip("small.mp4", {.fps = 10, .colours = {{30, 200, 40}}});
    VideoPlayer* player = makePlayer(path, false);
    // A target that already has a size keeps it, and the picture is fitted to it.
    player->targetTexture = std::make_shared<Image>(32, 20);
    player->play();
    run(player, 3);
    EXPECT_EQ(player->targetTexture->width, 32);
    EXPECT_EQ(player->targetTexture->height, 20);
    EXPECT_TRUE(near(centre(*player->targetTexture), {30, 200, 40}));
}

TEST_F(VideoPlayerTest, AFileThatDoesNotDecodeShowsNothingAndIsLogged) {
    const std::string good = clip("good.mp4", {.fps = 10, .colours = kColours});
    const std::string bytes = *readFile(good);
    struct Case {
        const char* label;
        std::string path;
    };
    const Case cases[] = {
        {"missing", (dir / "nothing-here.mp4").string()},
        {"empty", file("empty.mp4", "")},
        {"noise", file("noise.mp4", std::string(4096, '\x5a'))},
        {"cut after the header", file("cut.mp4", bytes.substr(0, 40))},
        {"a playlist", file("list.mp4", "#EXTM3U\n#EXTINF:1,\nfile:///etc/passwd\n")},
        {"a picture", file("picture.mp4", "\x89PNG\r\n\x1a\n0000")},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message from an earlier one can't satisfy the check.
        LogCapture log;
        VideoPlayer* player = makePlayer(c.path, true);
        player->play();
        run(player, 10);
        EXPECT_TRUE(player->failed()) << c.label;
        EXPECT_FALSE(player->isPlaying()) << c.label;
        EXPECT_EQ(player->targetTexture->width, 0) << c.label;
        EXPECT_TRUE(log.contains("does not play")) << c.label << ": " << log.all();
        destroy(player->object());
    }
}

} // namespace
} // namespace mediatest
