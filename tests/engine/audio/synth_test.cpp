/*
 * Checks the synthesis functions by measuring what they produce: zero crossings for pitch, RMS for
 * filters and noise, single samples for envelopes, and exact vectors for mixing. Signals run at
 * 48000 samples per second, so the indices in the tests are times. Generators return a new signal,
 * while filters, envelopes and mixers change the one they are given. Noise draws from a generator
 * passed in by the caller, so equal seeds must give equal signals.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using namespace eng;
using namespace eng::synth;
using audiotest::rms;

// Counts steps from negative to non-negative, one per cycle. A wave that starts at zero has no
// negative sample before it, so its first cycle is not counted; hence the tolerance in the tests.
int risingZeroCrossings(const Signal& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i)
        n += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    return n;
}

TEST(Synth, TonesHaveTheirFrequencyAndSweepsGetThere) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        const Signal s = tone({.wave = w, .startHz = 440, .seconds = 1});
        EXPECT_EQ(s.size(), 48000u);
        EXPECT_NEAR(risingZeroCrossings(s), 440, 2) << static_cast<int>(w);
        EXPECT_NEAR(peak(s), 1.0f, 0.01f);
    }
    // 200 -> 800 Hz: the last tenth is much faster than the first.
    const Signal sweep = tone({.startHz = 200, .endHz = 800, .seconds = 1});
    // Each slice lasts 0.1 s, so 21 crossings mean about 210 Hz and 76 about 760 Hz.
    const Signal head(sweep.begin(), sweep.begin() + 4800), tail(sweep.end() - 4800, sweep.end());
    EXPECT_NEAR(risingZeroCrossings(head), 21, 3);
    EXPECT_NEAR(risingZeroCrossings(tail), 76, 4);
    // Note 69 is the A at 440 Hz, and twelve semitones lower halves the frequency.
    EXPECT_NEAR(noteHz(69), 440.0f, 1e-3f);
    EXPECT_NEAR(noteHz(57), 220.0f, 1e-3f);
}

TEST(Synth, NoiseIsSeededAndColoured) {
    Random a(7), b(7);
    EXPECT_EQ(noise(Noise::White, 0.1f, a), noise(Noise::White, 0.1f, b));
    // Low-passing takes little from brown noise and much from white.
    Random r(9);
    // The number is an upper limit for white noise and a lower limit for the other two. The ratio
    // is taken against the signal's own level before filtering, so the colours need not be equally
    // loud.
    for (auto [colour, kept] :
         {std::pair{Noise::White, 0.25f}, std::pair{Noise::Pink, 0.5f}, std::pair{Noise::Brown, 0.8f}}) {
        Signal s = noise(colour, 1, r);
        const float before = rms(s);
        lowPass(s, 500);
        const float ratio = rms(s) / before;
        if (colour == Noise::White) {
            EXPECT_LT(ratio, kept);
        } else {
            EXPECT_GT(ratio, kept);
        }
    }
}

TEST(Synth, EnvelopesShapeTheLevel) {
    Signal s(48000, 1.0f);
    // Attack covers samples 0 to 4800 and decay 4800 to 9600. The release is laid against the end
    // of the signal, from 38400 to 48000, so the sustain fills whatever lies between.
    applyAdsr(s, {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f});
    EXPECT_NEAR(s[2400], 0.5f, 1e-3f);   // halfway up the attack
    EXPECT_NEAR(s[4800], 1.0f, 1e-3f);   // top
    EXPECT_NEAR(s[7200], 0.75f, 1e-3f);  // halfway down the decay
    EXPECT_NEAR(s[24000], 0.5f, 1e-3f);  // sustain
    EXPECT_NEAR(s[43200], 0.25f, 1e-3f); // halfway through the release
    EXPECT_NEAR(s.back(), 0.0f, 1e-3f);

    Signal d(48000, 1.0f);
    applyDecay(d, 0.001f, 0.1f);
    // The attack takes 48 samples, and one time constant of 4800 later the level is 1/e, about
    // 0.37. The end lies almost ten time constants on, at about 0.00005.
    EXPECT_NEAR(d[48 + 4800], std::exp(-1.0f), 1e-2f);
    EXPECT_LT(d.back(), 1e-4f);
}

TEST(Synth, FiltersPassTheirBand) {
    auto level = [](float hz, bool low) {
        Signal s = tone({.startHz = hz, .seconds = 0.5f});
        if (low)
            lowPass(s, 1000);
        else
            highPass(s, 1000);
        // The first 0.1 s is dropped so that the filter's start-up does not count. A full-scale
        // sine has an RMS of about 0.707, which is why 0.65 means nearly unchanged.
        return rms(Signal(s.begin() + 4800, s.end()));
    };
    EXPECT_GT(level(100, true), 0.65f);
    EXPECT_LT(level(10000, true), 0.1f);
    EXPECT_LT(level(100, false), 0.1f);
    EXPECT_GT(level(10000, false), 0.65f);
}

TEST(Synth, MixingGrowsOrWrapsAndConcatenationJoins) {
    Signal dst(10, 0.0f);
    // The start time comes to sample 8, and 8 + 5 = 13 samples make the ten-sample target grow.
    // Sample 7 stays untouched, and the gain halves what is added.
    mixInto(dst, Signal(5, 1.0f), 8.0f / 48000.0f, 0.5f);
    EXPECT_EQ(dst.size(), 13u);
    EXPECT_EQ(dst[7], 0.0f);
    EXPECT_EQ(dst[12], 0.5f);

    Signal loop(10, 0.0f);
    // Four samples from index 8 land on 8, 9, 0 and 1, and the length stays ten.
    mixWrapped(loop, Signal(4, 1.0f), 8);
    EXPECT_EQ(loop, (Signal{1, 1, 0, 0, 0, 0, 0, 0, 1, 1}));

    EXPECT_EQ(concat({Signal{1, 2}, Signal{}, Signal{3}}), (Signal{1, 2, 3}));
}

TEST(Synth, ALoopsNoteTailsComeBackAtTheStart) {
    // Four beats at 120 per minute last 2 s, so each of the 16 steps is 6000 frames. Step 20 wraps
    // to step 4.
    Loop loop(120, 4, 16); // one bar, two seconds
    EXPECT_EQ(loop.signal().size(), 96000u);
    EXPECT_EQ(loop.frameOf(4), 24000u);
    EXPECT_EQ(loop.frameOf(20), 24000u);
    // The note starts at frame 90000 and lasts two steps, 12000 frames. Its first half fills the
    // end of the loop and its second half wraps onto frames 0 to 5999, leaving everything between
    // at exactly zero.
    loop.add({{.step = 15, .midi = 69, .steps = 2}},
             [](float hz, float seconds) { return tone({.startHz = hz, .seconds = seconds}); });
    EXPECT_GT(peak(Signal(loop.signal().begin(), loop.signal().begin() + 6000)), 0.9f);
    EXPECT_EQ(peak(Signal(loop.signal().begin() + 6000, loop.signal().begin() + 90000)), 0.0f);
}

} // namespace
