/*
 * Checks that malformed sample data gives no clip, that NaN samples become silence, and that a
 * collection ignores a null clip.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace eng;

TEST(AudioClipData, BadDataGivesNoClip) {
    // In order: three channels, an odd sample count for stereo, a zero sample rate.
    EXPECT_EQ(AudioClip::create("x", 3, 48000, std::vector<float>(6)), nullptr);
    EXPECT_EQ(AudioClip::create("x", 2, 48000, std::vector<float>(5)), nullptr);
    EXPECT_EQ(AudioClip::create("x", 1, 0, std::vector<float>(5)), nullptr);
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
