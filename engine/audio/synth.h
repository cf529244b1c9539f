#pragma once
// Small recipes for making sounds in code: tones with sweeps, noise, envelopes, one-pole
// filters, mixing and concatenation, and a loop sequencer whose note tails wrap around
// so the loop joins without a click. Everything works on mono signals at one rate;
// AudioClip::mono / stereo turn the result into a clip.
#include <cstddef>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/random.h"

namespace eng::synth {

using Signal = std::vector<float>;

inline constexpr int kRate = AudioClip::kDefaultRate; // Hz

enum class Wave { Sine, Square, Saw, Triangle };

struct ToneDef {
    Wave wave = Wave::Sine;
    float startHz = 440;          // Hz
    float endHz = 0;              // Hz at the end; 0 keeps startHz
    float seconds = 0.2f;         // s
    float amplitude = 1;          // peak of the raw wave
    bool exponentialSweep = true; // sweep in pitch (true) or linearly in Hz
    float duty = 0.5f;            // square waves: fraction of the period that is high
    float vibratoHz = 0;          // Hz
    float vibratoSemitones = 0;   // depth either way, at most 2
};

enum class Noise { White, Pink, Brown };

// Attack, decay and release in seconds; sustain is a level. The release ends the signal.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

size_t framesFor(float seconds, int rate = kRate);
float noteHz(int midiNote); // 69 = A4 = 440 Hz

Signal tone(const ToneDef& def, int rate = kRate);
Signal noise(Noise colour, float seconds, Random& rng, float amplitude = 1, int rate = kRate);
Signal silence(float seconds, int rate = kRate);

void applyAdsr(Signal& s, const Adsr& env, int rate = kRate);
// A linear attack, then exponential decay with time constant decaySeconds (to 1/e).
void applyDecay(Signal& s, float attackSeconds, float decaySeconds, int rate = kRate);
// Linear fade-in/out at the ends (removes clicks of hard cuts).
void applyFades(Signal& s, float inSeconds, float outSeconds, int rate = kRate);

void lowPass(Signal& s, float cutoffHz, int rate = kRate);
void highPass(Signal& s, float cutoffHz, int rate = kRate);

void scale(Signal& s, float gain);
// Soft clipping (tanh): makes a sound denser and louder at the same peak.
void saturate(Signal& s, float drive);
float peak(const Signal& s);
// Scales so the largest absolute sample is target (silence stays silent).
void normalize(Signal& s, float target);
// Adds src * gain into dst starting at atSeconds, growing dst when src runs past its end.
void mixInto(Signal& dst, const Signal& src, float atSeconds, float gain = 1, int rate = kRate);
// Adds src * gain into a loop of fixed length; what runs past the end wraps to the start.
void mixWrapped(Signal& loop, const Signal& src, size_t atFrame, float gain = 1);
Signal concat(const std::vector<Signal>& parts);
// Multiplies by another signal (ring modulation, tremolo); the shorter one ends it.
void multiply(Signal& s, const Signal& by);

// A loop sequencer on a grid of steps (sixteenth notes, say). Notes are rendered by a
// voice function and mixed in with wrap-around, so a tail at the end sounds at the start.
struct Note {
    int step = 0;    // grid step where the note starts
    int midi = 57;   // pitch
    float steps = 1; // length in grid steps
    float gain = 1;
};

class Loop {
  public:
    Loop(float bpm, int stepsPerBeat, int totalSteps, int rate = kRate);
    float stepSeconds() const { return stepSeconds_; }
    size_t frameOf(int step) const;
    // voice(hz, seconds) renders one note; seconds is the note's grid length.
    template <typename Voice> void add(const std::vector<Note>& notes, Voice&& voice, float gain = 1) {
        for (const Note& n : notes)
            mixWrapped(signal_, voice(noteHz(n.midi), n.steps * stepSeconds_), frameOf(n.step),
                       gain * n.gain);
    }
    void addAt(int step, const Signal& s, float gain = 1) { mixWrapped(signal_, s, frameOf(step), gain); }
    Signal& signal() { return signal_; }

  private:
    float stepSeconds_;
    int totalSteps_;
    int rate_;
    Signal signal_;
};

} // namespace eng::synth
