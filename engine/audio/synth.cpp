/*
 * Builds mono signals as plain float vectors and shapes them in place. The generators (tone,
 * noise, silence) return a new signal, and the envelopes, filters and gain steps then rewrite its
 * samples, so the order in which a caller applies them changes the sound. Durations in seconds
 * become sample counts through framesFor, so one rate has to be used for a whole recipe. Loop
 * keeps a buffer of fixed length and adds notes to it through mixWrapped, while mixInto lets its
 * target grow.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace eng::synth {
namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A sine table read with linear interpolation: tones are made at start, and the library
// sine per sample was most of the start-up cost.
constexpr int kTableSize = 4096;
// Built once, on the first call; later calls share it. The extra last entry repeats the start of
// the cycle, so sine() can read t[i + 1] when i is 4095.
const std::array<float, kTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

float sine(double phase) {
    // phase in [0, 1)
    const double x = phase * kTableSize;
    const auto i = static_cast<size_t>(x);
    const auto frac = static_cast<float>(x - static_cast<double>(i));
    const auto& t = sineTable();
    return t[i] + (t[i + 1] - t[i]) * frac;
}

// phase is the position in the cycle, from 0 up to 1. The triangle starts at its low point: -1 at
// 0, 0 at 0.25, +1 at 0.5 and 0 again at 0.75.
float waveAt(Wave wave, double phase, float duty) {
    switch (wave) {
    case Wave::Sine:
        return sine(phase);
    case Wave::Square:
        return phase < duty ? 1.0f : -1.0f;
    case Wave::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    case Wave::Triangle:
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    }
    return 0;
}

// 2^x for the small exponents of vibrato (|x| <= 1/6): a short series, exact to 1e-6.
double exp2Small(double x) {
    const double y = x * std::numbers::ln2;
    return 1.0 + y * (1.0 + y * (0.5 + y * (1.0 / 6.0 + y / 24.0)));
}
} // namespace

// Rounds to the nearest frame: 0.2 s at 48000 Hz is 9600. Zero or negative lengths give 0, hence
// an empty signal.
size_t framesFor(float seconds, int rate) {
    return seconds <= 0 ? 0 : static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

float noteHz(int midiNote) {
    // Twelve semitones double the frequency: note 57 is one octave under 69, so 220 Hz.
    return 440.0f * std::pow(2.0f, (static_cast<float>(midiNote) - 69.0f) / 12.0f);
}

namespace {
// One loop per wave shape, so the shape is not chosen again on every sample.
template <Wave W> void renderTone(const ToneDef& def, Signal& out, int rate) {
    const size_t n = out.size();
    // The floor of 1 Hz keeps the division f1 / f0 below finite.
    const double f0 = std::max(def.startHz, 1.0f);
    const double f1 = def.endHz > 0 ? def.endHz : f0;
    // n samples have n - 1 gaps, so the last sample is the one that reaches endHz. A single sample
    // uses 1 to avoid dividing by zero.
    const double steps = n > 1 ? static_cast<double>(n - 1) : 1.0;
    const double invRate = 1.0 / rate;
    // The sweep moves by a constant ratio (in pitch) or a constant step (in Hz) per sample.
    const bool sweep = f1 != f0;
    // With three samples from 400 to 1600 Hz the ratio is 2, giving 400, 800, 1600; the linear
    // delta is 600, giving 400, 1000, 1600.
    const double ratio = std::pow(f1 / f0, 1.0 / steps);
    const double delta = (f1 - f0) / steps;
    const bool vibrato = def.vibratoSemitones != 0 && def.vibratoHz > 0;
    const double vibratoStep = def.vibratoHz * invRate;
    // Semitones become octaves; the limit of two semitones (1/6 octave) keeps exp2Small within its
    // range.
    const double depth = std::clamp(def.vibratoSemitones / 12.0, -1.0 / 6.0, 1.0 / 6.0);
    double hz = f0, phase = 0, lfo = 0;
    for (size_t i = 0; i < n; ++i) {
        double inc = hz * invRate;
        if (vibrato) {
            inc *= exp2Small(depth * sine(lfo));
            lfo += vibratoStep;
            if (lfo >= 1) lfo -= 1;
        }
        out[i] = def.amplitude * waveAt(W, phase, def.duty);
        // The phase is accumulated rather than computed from i, so a changing frequency bends the
        // wave without a jump.
        phase += inc;
        if (phase >= 1) phase -= std::floor(phase);
        if (sweep) hz = def.exponentialSweep ? hz * ratio : hz + delta;
    }
}
} // namespace

Signal tone(const ToneDef& def, int rate) {
    Signal out(framesFor(def.seconds, rate));
    switch (def.wave) {
    case Wave::Sine:
        renderTone<Wave::Sine>(def, out, rate);
        break;
    case Wave::Square:
        renderTone<Wave::Square>(def, out, rate);
        break;
    case Wave::Saw:
        renderTone<Wave::Saw>(def, out, rate);
        break;
    case Wave::Triangle:
        renderTone<Wave::Triangle>(def, out, rate);
        break;
    }
    return out;
}

Signal noise(Noise colour, float seconds, Random& rng, float amplitude, int rate) {
    const size_t n = framesFor(seconds, rate);
    Signal out(n);
    // Pink: Paul Kellet's economy filter; brown: leaky integration of white.
    float b0 = 0, b1 = 0, b2 = 0, brown = 0;
    for (size_t i = 0; i < n; ++i) {
        // 24 raw bits straight to [-1, 1): the float range's exact ends are not needed here.
        const float white = static_cast<float>(rng.next() >> 8) * (2.0f / 16777216.0f) - 1.0f;
        float v = white;
        if (colour == Noise::Pink) {
            b0 = 0.99765f * b0 + white * 0.0990460f;
            b1 = 0.96300f * b1 + white * 0.2965164f;
            b2 = 0.57000f * b2 + white * 1.0526913f;
            v = (b0 + b1 + b2 + white * 0.1848f) * 0.25f;
        } else if (colour == Noise::Brown) {
            brown = (brown + 0.02f * white) / 1.02f;
            v = brown * 3.5f;
        }
        out[i] = v;
    }
    // The filters leave pink and brown at no fixed peak, so they are brought to 1 first and
    // amplitude then sets their exact peak. White already lies within [-1, 1).
    if (colour != Noise::White) normalize(out, 1.0f);
    scale(out, amplitude);
    return out;
}

Signal silence(float seconds, int rate) {
    return Signal(framesFor(seconds, rate), 0.0f);
}

void applyAdsr(Signal& s, const Adsr& env, int rate) {
    const double n = static_cast<double>(s.size());
    const double a = env.attack * rate, d = env.decay * rate, r = env.release * rate;
    // The release is counted back from the end and multiplies whatever level the other stages
    // give. With 1000 samples and a release of 200 it starts at 800 and is at half by 900.
    const double releaseStart = std::max(0.0, n - r);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i);
        double level;
        if (t < a)
            level = t / a;
        else if (t < a + d)
            level = 1.0 - (1.0 - env.sustain) * (t - a) / d;
        else
            level = env.sustain;
        if (t >= releaseStart && r > 0) level *= std::max(0.0, 1.0 - (t - releaseStart) / r);
        s[i] *= static_cast<float>(level);
    }
}

void applyDecay(Signal& s, float attackSeconds, float decaySeconds, int rate) {
    // At least one attack sample, so the first sample is always multiplied by 0 and the signal
    // starts without a step.
    const double a = std::max(1.0, static_cast<double>(attackSeconds) * rate);
    // The per-sample factor: with a decay of 4800 samples, 4800 multiplications by k bring the
    // level to 1/e, about 0.37.
    const double k = std::exp(-1.0 / std::max(1.0, static_cast<double>(decaySeconds) * rate));
    double level = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i);
        if (t < a) {
            s[i] *= static_cast<float>(t / a);
        } else {
            s[i] *= static_cast<float>(level);
            level *= k;
        }
    }
}

void applyFades(Signal& s, float inSeconds, float outSeconds, int rate) {
    const size_t fi = std::min(s.size(), framesFor(inSeconds, rate));
    const size_t fo = std::min(s.size(), framesFor(outSeconds, rate));
    // A fade of four samples uses gains 0, 0.25, 0.5, 0.75; the fade-out mirrors this, ending on
    // 0. Where the two overlap, both gains apply.
    for (size_t i = 0; i < fi; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(fi);
    for (size_t i = 0; i < fo; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

void lowPass(Signal& s, float cutoffHz, int rate) {
    // The share of the gap to the input closed per sample: 1000 Hz at 48000 Hz gives about 0.12. A
    // higher cutoff brings it nearer 1, which lets more through.
    const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * cutoffHz / static_cast<float>(rate));
    float y = 0;
    for (float& x : s) {
        y += a * (x - y);
        x = y;
    }
}

void highPass(Signal& s, float cutoffHz, int rate) {
    // The input minus its one-pole low-passed self.
    const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * cutoffHz / static_cast<float>(rate));
    float y = 0;
    for (float& x : s) {
        // The low-passed value must take in x before x is overwritten below.
        y += a * (x - y);
        x -= y;
    }
}

void scale(Signal& s, float gain) {
    for (float& x : s)
        x *= gain;
}

void saturate(Signal& s, float drive) {
    for (float& x : s)
        x = std::tanh(drive * x);
}

float peak(const Signal& s) {
    float p = 0;
    for (float x : s)
        p = std::max(p, std::abs(x));
    return p;
}

void normalize(Signal& s, float target) {
    const float p = peak(s);
    if (p > 0) scale(s, target / p);
}

void mixInto(Signal& dst, const Signal& src, float atSeconds, float gain, int rate) {
    const size_t at = framesFor(atSeconds, rate);
    // Growth is filled with zeros, so a src placed past the end leaves silence in between.
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[at + i] += src[i] * gain;
}

void mixWrapped(Signal& loop, const Signal& src, size_t atFrame, float gain) {
    if (loop.empty()) return;
    const size_t n = loop.size();
    // The start may lie beyond the loop: frame 250 in a loop of 100 begins at 50. A src longer
    // than the loop goes round more than once and adds onto itself.
    size_t at = atFrame % n;
    for (float v : src) {
        loop[at] += v * gain;
        if (++at == n) at = 0;
    }
}

Signal concat(const std::vector<Signal>& parts) {
    size_t total = 0;
    for (const Signal& p : parts)
        total += p.size();
    Signal out;
    out.reserve(total);
    for (const Signal& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

void multiply(Signal& s, const Signal& by) {
    if (by.size() < s.size()) s.resize(by.size());
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= by[i];
}

// At 120 bpm with 4 steps a beat a step is 0.125 s, so 16 steps make a loop of 2 s.
Loop::Loop(float bpm, int stepsPerBeat, int totalSteps, int rate)
    : stepSeconds_(60.0f / bpm / static_cast<float>(stepsPerBeat)), totalSteps_(totalSteps), rate_(rate),
      signal_(framesFor(stepSeconds_ * static_cast<float>(totalSteps), rate), 0.0f) {}

size_t Loop::frameOf(int step) const {
    // The second modulo brings negative steps into range: of 16 steps, -1 becomes 15.
    const int wrapped = ((step % totalSteps_) + totalSteps_) % totalSteps_;
    // Each step is rounded from the loop's start, so rounding errors do not add up along the grid.
    return static_cast<size_t>(std::lround(static_cast<double>(wrapped) * stepSeconds_ * rate_));
}

} // namespace eng::synth
