/*
 * Tests the mixer without an engine: level conversion, the group tree, voice handles and the mixed
 * output. A voice is acquired, configured with a clip and started, and then moves only when mix or
 * skip is called, so positions follow directly from frame counts. The last test runs the same
 * voice through three mixers to show that silence does not change timing.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using namespace audiotest;

TEST(AudioLevels, DecibelsToGain) {
    struct Case {
        float db, gain;
    };
    // Halving the level is -6.0206 dB, so the gain is 10 to the power dB / 20. Just above the
    // floor a small gain remains, while -80 and below give exactly 0. The top is limited as well:
    // 40 dB gives the same gain of 10 as 20 dB.
    const Case cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {-79.9f, 1.0116e-4f},
                          {-80, 0}, {-200, 0},        {20, 10},    {40, 10}};
    // The tolerance scales with the gain; the small constant leaves room where the expected gain
    // is 0.
    for (const Case& c : cases)
        EXPECT_NEAR(dbToGain(c.db), c.gain, c.gain * 1e-3f + 1e-7f) << c.db;
    // NaN becomes silence instead of spreading into the mix.
    EXPECT_EQ(dbToGain(std::nanf("")), 0.0f);
    EXPECT_EQ(gainToDb(0), kSilentDb);
    EXPECT_NEAR(gainToDb(0.5f), -6.0206f, 1e-3f);
}

TEST(AudioMixerGroups, GainsMultiplyDownTheTree) {
    AudioMixer mixer;
    const AudioGroup music = mixer.addGroup("Music");
    const AudioGroup stings = mixer.addGroup("Stings", music);
    const AudioGroup sfx = mixer.addGroup("SFX");
    EXPECT_EQ(mixer.parentOf(stings), music);
    EXPECT_EQ(mixer.parentOf(music), mixer.master());
    EXPECT_EQ(mixer.findGroup("SFX"), sfx);
    EXPECT_EQ(mixer.groupName(stings), "Stings");
    EXPECT_FALSE(mixer.findGroup("Nope").valid());
    EXPECT_FALSE(mixer.addGroup("Music").valid()); // names are unique

    mixer.setVolume(mixer.master(), -6.0206f);
    mixer.setVolume(music, -6.0206f);
    // Master and Music each halve the level, so Stings gets 0.25, while SFX passes only through
    // the master and gets 0.5.
    EXPECT_NEAR(mixer.effectiveGain(stings), 0.25f, 1e-4f);
    EXPECT_NEAR(mixer.effectiveGain(sfx), 0.5f, 1e-4f);
    mixer.setVolume(music, -80);
    // A parent at the floor silences its children exactly, though the child's own volume was not
    // touched.
    EXPECT_EQ(mixer.effectiveGain(stings), 0.0f);
    EXPECT_NEAR(mixer.effectiveGain(sfx), 0.5f, 1e-4f);
    mixer.setVolume(sfx, 300); // clamped
    EXPECT_EQ(mixer.volume(sfx), kMaxDb);
}

TEST(AudioMixerGroups, ExposedParametersSetAndGetTheirGroupsVolume) {
    AudioMixer mixer;
    const AudioGroup music = mixer.addGroup("Music");
    ASSERT_TRUE(mixer.exposeParameter("MusicVol", music));
    EXPECT_EQ(mixer.getFloat("MusicVol"), 0.0f);
    EXPECT_TRUE(mixer.setFloat("MusicVol", -80));
    EXPECT_EQ(mixer.getFloat("MusicVol"), -80.0f);
    // The parameter is another way to reach the group's own volume, not an extra gain on top of
    // it.
    EXPECT_EQ(mixer.volume(music), -80.0f);
    EXPECT_EQ(mixer.effectiveGain(music), 0.0f);
    EXPECT_TRUE(mixer.setFloat("MusicVol", -500)); // stays at the floor
    EXPECT_EQ(mixer.getFloat("MusicVol"), -80.0f);

    EXPECT_FALSE(mixer.setFloat("Unknown", 0));
    // An unknown name gives an empty optional, which can't be confused with a real volume of 0 dB.
    EXPECT_FALSE(mixer.getFloat("Unknown").has_value());
    EXPECT_FALSE(mixer.exposeParameter("Bad", AudioGroup{}));
}

TEST(AudioMixerVoices, StaleHandlesAndAFullPoolAreHarmless) {
    AudioMixer mixer({.sampleRate = kRate, .maxVoices = 2});
    const AudioVoice a = mixer.acquire();
    const AudioVoice b = mixer.acquire();
    EXPECT_FALSE(mixer.acquire().valid());
    // A one-shot needs a voice of its own, so a full pool refuses it even though a is valid.
    EXPECT_FALSE(mixer.playOneShot(a, constantClip(0.1f, 1)));
    mixer.release(a);
    const AudioVoice c = mixer.acquire(); // reuses a's slot with a new generation
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c.generation, a.generation);
    // The old handle has c's index but an earlier generation, so these calls must not reach the
    // voice that c now holds.
    mixer.configure(a, {.clip = constantClip(1, 1)});
    mixer.start(a);
    EXPECT_FALSE(mixer.status(a).playing);
    EXPECT_FALSE(mixer.status(c).playing);
    mixer.release(b);
    mixer.release(c);
    EXPECT_EQ(mixer.voicesInUse(), 0);
}

TEST(AudioMixerVoices, TheBlockAfterASeekStartsThere) {
    AudioMixer mixer;
    const AudioVoice v = mixer.acquire();
    mixer.configure(v, {.clip = rampClip(2)});
    mixer.start(v, 1.0);
    std::vector<float> out(2 * 480);
    mixer.mix(out.data(), 480);
    // 480 frames at 48 kHz are 0.01 s.
    EXPECT_NEAR(mixer.status(v).time, 1.01, 1e-6);
    mixer.seek(v, 0.5);
    mixer.mix(out.data(), 480);
    // 0.5 s into the two-second ramp is 0.25. Had the block carried on from the old position, its
    // first sample would be about 0.505.
    EXPECT_NEAR(out[0], 0.25f, 1e-5f);
}

TEST(AudioMixerOutput, IsClampedToFullScale) {
    AudioMixer mixer;
    for (int i = 0; i < 4; ++i) {
        const AudioVoice v = mixer.acquire();
        mixer.configure(v, {.clip = constantClip(1, 0.9f)});
        mixer.start(v);
    }
    std::vector<float> out(2 * 256);
    mixer.mix(out.data(), 256);
    for (float s : out)
        EXPECT_LE(std::abs(s), 1.0f);
    // Four voices at 0.9 add up to 3.6, so the output must sit exactly at the limit, not merely
    // below it.
    EXPECT_EQ(out[10], 1.0f);
}

// A voice made silent (muted, or skipped because no one hears the output) keeps the time
// of one that sounds: the same position after every block, the same end, its one-shot
// freed on the same block.
TEST(AudioMixerOutput, SilentAndSkippedVoicesKeepTheTimeOfHeardOnes) {
    struct Case {
        const char* what;
        int clipRate;
        float pitch;
        bool loop;
        double from; // s
    };
    const Case cases[] = {
        {"whole frames, ends", kRate, 1, false, 0},
        {"whole frames, loops", kRate, 1, true, 0},
        {"between frames, ends", kRate, 1, false, 0.3 / kRate},
        {"pitched, loops", kRate, 1.37f, true, 0},
        {"other clip rate, ends", 44100, 1, false, 0},
    };
    // The sizes include an empty block, a single frame and one longer than the 4800-frame clip. At
    // pitch 1 the 1440-frame one-shot ends within the 2047 block and the plain clip within the
    // 5000 block.
    const int blocks[] = {800, 333, 1, 0, 2047, 800, 800, 5000, 800};
    enum { kHeard, kMuted, kSkipped };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioMixer mixers[3];
        AudioVoice voices[3];
        const ClipRef clip = rampClip(0.1f, c.clipRate);
        for (int m = 0; m < 3; ++m) {
            voices[m] = mixers[m].acquire();
            // The three mixers get the same calls except for the mute flag; the third is later
            // skipped instead of mixed.
            mixers[m].configure(voices[m],
                                {.clip = clip, .pitch = c.pitch, .loop = c.loop, .mute = m == kMuted});
            mixers[m].start(voices[m], c.from);
            ASSERT_TRUE(mixers[m].playOneShot(voices[m], rampClip(0.03f, c.clipRate)));
        }
        std::vector<float> out(2 * 5000);
        for (int frames : blocks) {
            mixers[kHeard].mix(out.data(), frames);
            mixers[kMuted].mix(out.data(), frames);
            mixers[kSkipped].skip(frames);
            const VoiceStatus heard = mixers[kHeard].status(voices[kHeard]);
            for (int m : {kMuted, kSkipped}) {
                const VoiceStatus s = mixers[m].status(voices[m]);
                EXPECT_EQ(s.playing, heard.playing) << m << " after " << frames;
                // The times are compared exactly, so the silent paths must step the position the
                // same way as the audible one; a close approximation would fail.
                EXPECT_EQ(s.time, heard.time) << m << " after " << frames;
                EXPECT_EQ(mixers[m].voicesInUse(), mixers[kHeard].voicesInUse()) << m << " after " << frames;
            }
        }
        EXPECT_EQ(mixers[kHeard].status(voices[kHeard]).playing, c.loop); // the blocks outlast the clip
        EXPECT_EQ(mixers[kHeard].voicesInUse(), 1);                       // the one-shot is done
    }
}

} // namespace
