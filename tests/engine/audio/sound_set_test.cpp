/*
 * Builds the game's sound set once and measures the samples themselves: peaks, windowed RMS, the
 * step across a loop's seam and the level at given times. The tests share that one set through the
 * fixture and look clips up by name, so they must only read it. Most limits are relative to the
 * gunshot or to the clip's own largest step, so they move with the sounds. The set is also made a
 * second time to compare the samples, and written out as WAV files. The last test needs no sound
 * set and covers clip creation from bad data and lookups in an empty collection.
 */
#include "engine/audio/sound_set.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using namespace audiotest;

// The function-local static is filled on the first call, so synthesis runs once per process
// however many tests use it. The reference is mutable, and a clip added through it would be seen
// by the tests that run later.
struct SoundSet : ::testing::Test {
    static AudioClips& clips() {
        static AudioClips set = [] {
            AudioClips c;
            addSoundSet(c);
            return c;
        }();
        return set;
    }
};

// Largest sample-to-sample step of a channel.
float largestStep(const AudioClip& clip, int ch) {
    // Starting at frame 1 leaves out the step from the last frame back to the first, which is what
    // the loop test holds against this value. A clip of one frame gives 0.
    float worst = 0;
    for (size_t i = 1; i < clip.frames(); ++i)
        worst = std::max(worst, std::abs(clip.sample(i, ch) - clip.sample(i - 1, ch)));
    return worst;
}

TEST_F(SoundSet, EveryNamedClipExistsAndNothingIsLouderThanTheShots) {
    const ClipRef gunshot = clips().find("gunshot");
    ASSERT_NE(gunshot, nullptr);
    // Equal counts, together with finding each listed name below, mean that the set holds no clip
    // missing from the list, as long as the list has no duplicates.
    EXPECT_EQ(clips().size(), soundSetNames().size());
    for (std::string_view name : soundSetNames()) {
        const ClipRef clip = clips().find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.0) << name;
        EXPECT_GT(clip->peak(), 0.05f) << name; // audible
        // The gunshot is in the list too and is compared with itself, so equality has to pass.
        EXPECT_LE(clip->peak(), gunshot->peak()) << name;
        EXPECT_EQ(clip->sampleRate(), AudioClip::kDefaultRate);
    }
    EXPECT_GT(gunshot->peak(), 0.9f);
}

// Loudness as heard: the highest RMS over any 50 ms of the clip (first channel).
float loudness(const AudioClip& clip) {
    const size_t window = 2400;
    float best = 0;
    // The start == 0 case measures a clip shorter than the window exactly once. Longer clips are
    // scanned in hops of 240 frames, 5 ms at 48 kHz: 2640 frames give windows at 0 and 240.
    for (size_t start = 0; start == 0 || start + window <= clip.frames(); start += 240) {
        double sum = 0;
        const size_t end = std::min(clip.frames(), start + window);
        for (size_t i = start; i < end; ++i)
            sum += static_cast<double>(clip.sample(i, 0)) * clip.sample(i, 0);
        // Dividing by the full window, not by the frames read, treats a short clip as padded with
        // silence. A constant 0.5 lasting 600 frames gives sqrt(0.25 * 600 / 2400) = 0.25, so a
        // brief click does not count as loud.
        best = std::max(best, static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
    }
    return best;
}

TEST_F(SoundSet, NothingSoundsLouderThanTheGunshot) {
    // Peaks alone would let a square-wave jingle beat a shot by ear.
    const float shot = loudness(*clips().find("gunshot"));
    for (std::string_view name : soundSetNames()) {
        // The comparison below is strict, so the gunshot would fail against itself.
        if (name == "gunshot") continue;
        EXPECT_LT(loudness(*clips().find(name)), shot) << name;
    }
}

TEST_F(SoundSet, TheGunshotHitsAtOnce) {
    const ClipRef shot = clips().find("gunshot");
    float early = 0;
    for (size_t i = 0; i < 480; ++i)
        early = std::max(early, std::abs(shot->sample(i, 0)));
    EXPECT_GT(early, 0.5f * shot->peak()); // within 10 ms
    EXPECT_LT(shot->length(), 1.5);
}

TEST_F(SoundSet, TheMusicLoopJoinsWithoutAClick) {
    const ClipRef music = clips().find("music_loop");
    ASSERT_EQ(music->channels(), 2);
    EXPECT_NEAR(music->length(), 8.0, 1e-6);
    for (int ch = 0; ch < 2; ++ch) {
        // A looping player goes from the last frame straight to the first. That step may be no
        // bigger than one the music already contains, and the fixed limit still holds if the music
        // itself has large steps.
        const float seam = std::abs(music->sample(0, ch) - music->sample(music->frames() - 1, ch));
        EXPECT_LE(seam, largestStep(*music, ch)) << ch;
        EXPECT_LT(seam, 0.05f) << ch;
    }
}

TEST_F(SoundSet, TheCountdownSpeaksOnTheWholeSeconds) {
    const ClipRef countdown = clips().find("time_countdown");
    ASSERT_GE(countdown->length(), kCountdownLead);
    // Seconds are turned directly into an index into samples(), which is right only for a mono
    // clip. Each window is 4800 samples, 0.1 s at 48 kHz.
    auto level = [&](float at) {
        const auto from = static_cast<size_t>(at * kRate);
        std::vector<float> window(countdown->samples().begin() + static_cast<long>(from),
                                  countdown->samples().begin() + static_cast<long>(from + 4800));
        return rms(window);
    };
    // Silent until ten seconds are left, then a beep on each second and none between.
    EXPECT_EQ(level(0.5f), 0.0f);
    // For each second the window from 0.02 to 0.12 s must hold the beep and the one from 0.5 to
    // 0.6 s must be nearly silent. At zero there is no following beep to be separated from, so the
    // gap is not checked.
    for (int left = 10; left >= 0; --left) {
        const float at = kCountdownLead - static_cast<float>(left);
        EXPECT_GT(level(at + 0.02f), 0.05f) << left;
        if (left > 0) {
            EXPECT_LT(level(at + 0.5f), 0.01f) << left;
        }
    }
}

TEST_F(SoundSet, SynthesisIsDeterministic) {
    AudioClips again;
    addSoundSet(again);
    for (std::string_view name : {"gunshot", "crumble", "cheer", "music_loop"}) {
        const ClipRef a = clips().find(name), b = again.find(name);
        // The three-iterator std::equal below reads as many samples from b as a has, so the sizes
        // must match first.
        ASSERT_EQ(a->samples().size(), b->samples().size());
        EXPECT_TRUE(std::equal(a->samples().begin(), a->samples().end(), b->samples().begin())) << name;
    }
}

TEST_F(SoundSet, ClipsWriteAsWavForListening) {
    const std::filesystem::path dir = std::filesystem::path(QUORREL_BINARY_DIR) / "audio";
    std::filesystem::create_directories(dir);
    for (std::string_view name : soundSetNames()) {
        const ClipRef clip = clips().find(name);
        const auto path = dir / (std::string(name) + ".wav");
        ASSERT_TRUE(writeWav(path.string(), *clip)) << name;
        // A 44-byte header is followed by two bytes per sample. samples() counts the values of
        // both channels, so the formula also holds for stereo.
        EXPECT_EQ(std::filesystem::file_size(path), 44 + clip->samples().size() * 2) << name;
    }
    EXPECT_FALSE(writeWav((dir / "no/such/dir/x.wav").string(), *clips().find("coin")));
}

TEST(AudioClipData, BadDataGivesNoClip) {
    // In turn: an unsupported channel count, five samples that cannot be split into stereo frames,
    // and a sample rate of zero.
    EXPECT_EQ(AudioClip::create("x", 3, 48000, std::vector<float>(6)), nullptr);
    EXPECT_EQ(AudioClip::create("x", 2, 48000, std::vector<float>(5)), nullptr);
    EXPECT_EQ(AudioClip::create("x", 1, 0, std::vector<float>(5)), nullptr);
    // Unlike a bad layout, a NaN sample does not reject the clip: it becomes 0, and the peak comes
    // from the remaining samples.
    const ClipRef nan = AudioClip::mono("nan", {0.5f, std::nanf(""), -0.25f});
    ASSERT_NE(nan, nullptr);
    EXPECT_EQ(nan->sample(1, 0), 0.0f);
    EXPECT_EQ(nan->peak(), 0.5f);

    AudioClips clips;
    clips.add(nullptr);
    EXPECT_EQ(clips.size(), 0u);
    EXPECT_EQ(clips.get("missing"), nullptr);
}

} // namespace
