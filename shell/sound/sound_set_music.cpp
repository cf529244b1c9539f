// The tense music bed, the clock and the spoken countdown.
#include <cmath>

#include "engine/audio/synth.h"
#include "shell/sound/sound_set.h"

namespace Quorrel::soundset {
using namespace eng;
namespace {
using namespace synth;

// A plucked saw bass, filtered per note so the loop's seam carries no filter state.
Signal bassVoice(float hz, float seconds) {
    Signal s = tone({.wave = Wave::Saw, .startHz = hz, .seconds = seconds * 0.9f});
    Signal sub = tone({.wave = Wave::Sine, .startHz = hz, .seconds = seconds * 0.9f, .amplitude = 0.6f});
    mixInto(s, sub, 0);
    lowPass(s, 380);
    applyAdsr(s, {.attack = 0.004f, .decay = 0.09f, .sustain = 0.45f, .release = 0.04f});
    return s;
}

Signal leadVoice(float hz, float seconds) {
    Signal s = tone({.wave = Wave::Triangle,
                     .startHz = hz,
                     .seconds = seconds,
                     .vibratoHz = 5.5f,
                     .vibratoSemitones = 0.12f});
    Signal edge =
        tone({.wave = Wave::Square, .startHz = hz, .seconds = seconds, .amplitude = 0.15f, .duty = 0.3f});
    mixInto(s, edge, 0);
    lowPass(s, 2400);
    applyAdsr(s, {.attack = 0.03f, .decay = 0.2f, .sustain = 0.6f, .release = 0.12f});
    return s;
}

Signal hat(Random& rng, float level) {
    Signal s = noise(Noise::White, 0.04f, rng, level);
    highPass(s, 6000);
    applyDecay(s, 0.0005f, 0.008f);
    return s;
}

Signal heartbeat() {
    Signal s = tone({.wave = Wave::Sine, .startHz = 70, .endHz = 38, .seconds = 0.22f});
    applyDecay(s, 0.003f, 0.06f);
    return s;
}

// A speech-like blip: a buzzy source under a soft formant, with a falling contour like a
// spoken syllable.
Signal voiceBeep(float hz, float seconds) {
    Signal s = tone({.wave = Wave::Saw,
                     .startHz = hz * 1.12f,
                     .endHz = hz * 0.9f,
                     .seconds = seconds,
                     .vibratoHz = 6,
                     .vibratoSemitones = 0.2f});
    Signal body = tone({.wave = Wave::Sine, .startHz = hz * 1.12f, .endHz = hz * 0.9f, .seconds = seconds});
    mixInto(s, body, 0, 0.8f);
    lowPass(s, hz * 3.5f);
    highPass(s, 180);
    applyAdsr(s, {.attack = 0.012f, .decay = seconds * 0.3f, .sustain = 0.6f, .release = seconds * 0.35f});
    return s;
}

Signal beep() {
    return voiceBeep(620, 0.22f);
}
Signal finalBeep() {
    return voiceBeep(930, 0.6f);
}

} // namespace

ClipRef musicLoop() {
    // 120 bpm, sixteenth-note grid, four bars: eight seconds that join seamlessly.
    constexpr float kBpm = 120;
    constexpr int kSteps = 64;
    Loop bass(kBpm, 4, kSteps), pulse(kBpm, 4, kSteps), lead(kBpm, 4, kSteps);

    // Bass ostinato in eighths: A with a nagging B-flat, then down through F to E.
    const int bars[4][8] = {{33, 33, 33, 33, 33, 33, 34, 33},
                            {33, 33, 33, 33, 33, 33, 34, 33},
                            {29, 29, 29, 29, 29, 29, 28, 28},
                            {28, 28, 28, 28, 28, 28, 34, 33}};
    std::vector<Note> bassNotes;
    for (int bar = 0; bar < 4; ++bar)
        for (int i = 0; i < 8; ++i)
            bassNotes.push_back({.step = bar * 16 + i * 2,
                                 .midi = bars[bar][i],
                                 .steps = 2,
                                 .gain = i % 2 == 0 ? 1.0f : 0.8f});
    bass.add(bassNotes, bassVoice);

    // Pulse: ticking sixteenths, accented on the beat, and a heartbeat on beats 1 and 3.
    Random rng(0xbea7);
    for (int step = 0; step < kSteps; ++step)
        pulse.addAt(step, hat(rng, step % 4 == 0 ? 0.5f : 0.22f));
    const Signal beat = heartbeat();
    for (int step = 0; step < kSteps; step += 8)
        pulse.addAt(step, beat, 0.9f);

    // A sparse melody, hanging on the flat second.
    lead.add({{.step = 0, .midi = 76, .steps = 4},
              {.step = 4, .midi = 77, .steps = 4},
              {.step = 8, .midi = 76, .steps = 8},
              {.step = 16, .midi = 72, .steps = 4},
              {.step = 20, .midi = 71, .steps = 4},
              {.step = 24, .midi = 69, .steps = 8},
              {.step = 32, .midi = 76, .steps = 4},
              {.step = 36, .midi = 77, .steps = 4},
              {.step = 40, .midi = 79, .steps = 4},
              {.step = 44, .midi = 77, .steps = 4},
              {.step = 48, .midi = 76, .steps = 14, .gain = 0.9f}},
             leadVoice, 0.35f);

    // Bass in the middle, pulse a little right, melody a little left.
    const Signal& b = bass.signal();
    const Signal& p = pulse.signal();
    const Signal& m = lead.signal();
    Signal left(b.size()), right(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        left[i] = 0.55f * b[i] + 0.35f * p[i] + 0.6f * m[i];
        right[i] = 0.55f * b[i] + 0.5f * p[i] + 0.4f * m[i];
    }
    const float scaleBy = 0.6f / std::max(peak(left), peak(right));
    scale(left, scaleBy);
    scale(right, scaleBy);
    return AudioClip::stereo("music_loop", left, right);
}

ClipRef clockTick() {
    // One second of tick-tock, to loop under a running timer.
    Random rng(0x71c);
    Signal out = silence(1.0f);
    for (int half = 0; half < 2; ++half) {
        Signal click = noise(Noise::White, 0.03f, rng, 0.6f);
        highPass(click, 2500);
        Signal ring = tone({.wave = Wave::Sine, .startHz = half == 0 ? 3100.0f : 2500.0f, .seconds = 0.05f});
        mixInto(click, ring, 0, 0.7f);
        applyDecay(click, 0.0005f, 0.008f);
        mixWrapped(out, click, framesFor(0.5f * static_cast<float>(half)));
    }
    normalize(out, 0.45f);
    return AudioClip::mono("clock_tick", std::move(out));
}

ClipRef countdownBeep() {
    Signal s = beep();
    normalize(s, 0.45f);
    return AudioClip::mono("countdown_beep", std::move(s));
}

ClipRef countdownFinal() {
    Signal s = finalBeep();
    normalize(s, 0.5f);
    return AudioClip::mono("countdown_final", std::move(s));
}

ClipRef timeCountdown() {
    // Beeps at ten seconds left down to one, rising a little as time runs out, then the
    // high final beep at zero.
    Signal out = silence(kCountdownLead + 0.7f);
    for (int left = 10; left >= 1; --left) {
        const float hz = 560.0f * std::pow(2.0f, static_cast<float>(10 - left) / 36.0f);
        mixInto(out, voiceBeep(hz, 0.22f), kCountdownLead - static_cast<float>(left));
    }
    mixInto(out, finalBeep(), kCountdownLead);
    normalize(out, 0.45f);
    out.resize(framesFor(kCountdownLead + 0.7f));
    return AudioClip::mono("time_countdown", std::move(out));
}

ClipRef turnWarning() {
    // A turn's last six seconds: a beep each second, rising, from the warning to the end.
    constexpr int kBeeps = 6;
    Signal out = silence(static_cast<float>(kBeeps));
    for (int left = kBeeps; left >= 1; --left) {
        const float hz = 640.0f * std::pow(2.0f, static_cast<float>(kBeeps - left) / 24.0f);
        mixInto(out, voiceBeep(hz, 0.2f), static_cast<float>(kBeeps - left));
    }
    normalize(out, 0.45f);
    out.resize(framesFor(static_cast<float>(kBeeps)));
    return AudioClip::mono("turn_warning", std::move(out));
}

} // namespace Quorrel::soundset
