// Effects: shots, impacts, breaking things, crowd and voices, UI and jingles. Peaks are
// set per clip; the shots take the top level and nothing goes above them.
#include <cmath>

#include "engine/audio/synth.h"
#include "shell/sound/sound_set.h"

namespace Quorrel::soundset {
using namespace eng;
namespace {
using namespace synth;

// Just under full scale; the other effects here finish at 0.8 or lower.
constexpr float kShotPeak = 0.98f;

// Last step of the effects: fades come before normalize, so the peak is measured on the signal as
// it will be heard. Levels inside a recipe therefore only set the balance between its parts.
ClipRef finish(const char* name, Signal s, float peakLevel) {
    applyFades(s, 0, 0.004f); // no click where a recipe is cut
    normalize(s, peakLevel);
    return AudioClip::mono(name, std::move(s));
}

// A noise burst, shaped: filtered (cutoff 0 for none) and decaying from a fast attack.
Signal burst(Random& rng, Noise colour, float seconds, float lowCut, float highCut, float attack, float decay,
             float level = 1) {
    // The envelope goes on after the filters, so they work on steady noise and cannot smear the
    // attack. The caller's rng advances with each burst, so reordering or resizing bursts changes
    // what later draws in that recipe give.
    Signal s = noise(colour, seconds, rng, level);
    if (lowCut > 0) highPass(s, lowCut);
    if (highCut > 0) lowPass(s, highCut);
    applyDecay(s, attack, decay);
    return s;
}

// A sharp noise crack with a body and a rumbling tail.
Signal shot(uint64_t seed, float bodyHz, float tailSeconds) {
    Random rng(seed);
    Signal s = burst(rng, Noise::White, tailSeconds, 0, 0, 0.0008f, 0.05f);
    // The body drops to 30% of its pitch: 160 Hz for the gunshot falls to 48 Hz.
    Signal boom = tone({.wave = Wave::Sine, .startHz = bodyHz, .endHz = bodyHz * 0.3f, .seconds = 0.25f});
    applyDecay(boom, 0.001f, 0.06f);
    mixInto(s, boom, 0, 0.9f);
    Signal tail = burst(rng, Noise::Brown, tailSeconds, 0, 900, 0.005f, tailSeconds * 0.3f);
    mixInto(s, tail, 0.01f, 0.5f);
    // Brings the mix to a known level first, so the drive of 4 bites equally whatever the parts
    // add up to.
    normalize(s, 1);
    saturate(s, 4); // compressed like a game's shot: the loudest thing heard
    return s;
}

// A main snap followed by smaller splinters; more splinters over a longer time sound like a bigger
// break.
Signal crack(uint64_t seed, float seconds, int splinters) {
    Random rng(seed);
    Signal s = burst(rng, Noise::White, seconds, 1500, 0, 0.0003f, 0.012f);
    for (int i = 0; i < splinters; ++i) {
        const float level = rng.range(0.3f, 0.7f);
        Signal bit = burst(rng, Noise::White, 0.02f, 2500, 0, 0.0002f, 0.004f, level);
        // Splinters start between 10 ms and 80% of the length: for 0.12 s, from 0.01 to 0.096 s. A
        // length under 0.0125 s would turn the range around.
        mixInto(s, bit, rng.range(0.01f, seconds * 0.8f));
    }
    return s;
}

// A struck, ringing sine without random draws, so adding one to a recipe leaves its noise
// unchanged.
Signal ping(float hz, float seconds, float decay) {
    Signal s = tone({.wave = Wave::Sine, .startHz = hz, .seconds = seconds});
    applyDecay(s, 0.0003f, decay);
    return s;
}

// Notes of equal length one after another, each with a short envelope.
Signal melody(Wave wave, const std::vector<int>& notes, float noteSeconds, float lastSeconds) {
    std::vector<Signal> parts;
    for (size_t i = 0; i < notes.size(); ++i) {
        // The last note is held for its own length: the win jingle runs 3 * 0.12 + 0.6 = 0.96 s.
        const float len = i + 1 == notes.size() ? lastSeconds : noteSeconds;
        Signal n = tone({.wave = wave, .startHz = noteHz(notes[i]), .seconds = len, .duty = 0.25f});
        // The release scales with the note, 0.048 s for a 0.12 s note and 0.24 s for a 0.6 s one,
        // so held notes fade out gently.
        applyAdsr(n, {.attack = 0.004f, .decay = 0.06f, .sustain = 0.55f, .release = len * 0.4f});
        parts.push_back(std::move(n));
    }
    Signal s = concat(parts);
    lowPass(s, 5000);
    return s;
}

// Seventy short grains of low noise scattered over 1.2 s, like falling rubble.
ClipRef crumble() {
    Random rng(0xc4b1e);
    Signal s = silence(1.2f);
    for (int i = 0; i < 70; ++i) {
        // Draws go into locals first: the order of a call's arguments is up to the compiler.
        const float length = rng.range(0.02f, 0.08f);
        const float level = rng.range(0.2f, 1.0f);
        Signal grain = noise(Noise::Brown, length, rng, level);
        applyDecay(grain, 0.001f, 0.02f);
        // The power pulls starts forward: a draw of 0.5 gives about 0.36 s instead of 0.55. The
        // latest start, 1.1 s, plus the longest grain, 0.08 s, stays inside the 1.2 s kept below.
        const float at = 1.1f * std::pow(rng.value(), 1.6f); // dense at first, thinning out
        mixInto(s, grain, at);
    }
    lowPass(s, 1800);
    s.resize(framesFor(1.2f));
    return finish("crumble", std::move(s), 0.7f);
}

// A bright noise burst for the break, then 28 high pings as the falling shards.
ClipRef glassBreak() {
    Random rng(0x91a55);
    Signal s = burst(rng, Noise::White, 0.9f, 3000, 0, 0.0005f, 0.06f);
    for (int i = 0; i < 28; ++i) {
        const float hz = rng.range(2800.0f, 7500.0f);
        const float decay = rng.range(0.02f, 0.05f);
        const float late = rng.value();
        // Multiplying two draws favours small values: 0.5 and 0.5 give 0.02 + 0.75 * 0.25, about
        // 0.21 s.
        const float at = 0.02f + 0.75f * late * rng.value(); // most shards early
        const float level = rng.range(0.15f, 0.45f);
        mixInto(s, ping(hz, 0.15f, decay), at, level);
    }
    return finish("glass_break", std::move(s), 0.8f);
}

// A sine sliding down gives the weight, and a little low noise gives the dirt of the contact.
ClipRef thud() {
    Random rng(0x7bd);
    Signal s = tone({.wave = Wave::Sine, .startHz = 95, .endHz = 42, .seconds = 0.35f});
    applyDecay(s, 0.002f, 0.09f);
    Signal dirt = burst(rng, Noise::Brown, 0.2f, 0, 500, 0.001f, 0.04f, 0.5f);
    mixInto(s, dirt, 0);
    return finish("thud", std::move(s), 0.6f);
}

// A band of pink noise is the crowd's bed, with single voices laid over it.
ClipRef cheer() {
    Random rng(0xc7ee5);
    Signal s = noise(Noise::Pink, 2.2f, rng);
    highPass(s, 300);
    lowPass(s, 3000);
    // Many voices: vibrato-rich buzzes at scattered pitches.
    for (int i = 0; i < 14; ++i) {
        const float len = rng.range(0.6f, 1.6f);
        const float hz = rng.range(260.0f, 620.0f);
        // Two draws sit in this braced list, which is safe for repeatability: its initializers run
        // from left to right, unlike the arguments of a call.
        Signal v = tone({.wave = Wave::Saw,
                         .startHz = hz,
                         .endHz = hz * rng.range(1.0f, 1.3f),
                         .seconds = len,
                         .amplitude = 0.25f,
                         .vibratoHz = rng.range(5.0f, 8.0f),
                         .vibratoSemitones = 0.5f});
        lowPass(v, 1800);
        applyAdsr(v, {.attack = 0.08f, .decay = 0.2f, .sustain = 0.7f, .release = 0.3f});
        // The latest start, 0.5 s, plus the longest voice, 1.6 s, ends at 2.1 s, inside the 2.2 s
        // bed.
        mixInto(s, v, rng.range(0.0f, 0.5f));
    }
    // Applied after the mix, so bed and voices swell and die away as one crowd.
    applyAdsr(s, {.attack = 0.25f, .decay = 0.4f, .sustain = 0.75f, .release = 0.8f});
    return finish("cheer", std::move(s), 0.6f);
}

ClipRef scream() {
    Random rng(0x5c2ea);
    Signal rise = tone({.wave = Wave::Saw,
                        .startHz = 650,
                        .endHz = 1150,
                        .seconds = 0.25f,
                        .vibratoHz = 7,
                        .vibratoSemitones = 0.6f});
    // Starts at the 1150 Hz where the rise ended, so the pitch does not jump at the join.
    Signal fall = tone({.wave = Wave::Saw,
                        .startHz = 1150,
                        .endHz = 480,
                        .seconds = 0.7f,
                        .vibratoHz = 7,
                        .vibratoSemitones = 0.8f});
    Signal s = concat({rise, fall});
    // As long as both glides together, 0.25 + 0.7 s; change it with them.
    Signal breath = noise(Noise::White, 0.95f, rng, 0.25f);
    mixInto(s, breath, 0);
    lowPass(s, 3500);
    highPass(s, 250);
    applyAdsr(s, {.attack = 0.03f, .decay = 0.2f, .sustain = 0.8f, .release = 0.35f});
    return finish("scream", std::move(s), 0.6f);
}

ClipRef buttonClick() {
    Random rng(0xb77);
    Signal s = ping(2000, 0.04f, 0.006f);
    Signal tick = noise(Noise::White, 0.01f, rng, 0.4f);
    applyDecay(tick, 0.0002f, 0.002f);
    mixInto(s, tick, 0);
    return finish("button_click", std::move(s), 0.5f);
}

// Two square notes, the second five semitones higher and left to ring. The first has no envelope
// and runs straight into it.
ClipRef coin() {
    Signal a = tone({.wave = Wave::Square, .startHz = noteHz(83), .seconds = 0.08f, .amplitude = 0.6f});
    Signal b = tone({.wave = Wave::Square, .startHz = noteHz(88), .seconds = 0.35f, .amplitude = 0.6f});
    applyDecay(b, 0.001f, 0.1f);
    Signal s = concat({a, b});
    lowPass(s, 6000);
    return finish("coin", std::move(s), 0.3f);
}

// Bright noise for the contact over a short 210 Hz ping for the flesh behind it.
ClipRef slap() {
    Random rng(0x51a9);
    Signal s = burst(rng, Noise::White, 0.12f, 800, 0, 0.0004f, 0.02f);
    Signal body = ping(210, 0.1f, 0.025f);
    mixInto(s, body, 0, 0.6f);
    return finish("slap", std::move(s), 0.8f);
}

ClipRef whoosh() {
    Random rng(0x3005);
    Signal s = noise(Noise::Pink, 0.55f, rng);
    // The band sweeps up and back as the thing passes.
    float low = 0, low2 = 0;
    // Filtered by hand because the cutoff changes with every sample, while lowPass takes one for
    // the whole signal.
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(s.size());
        // Half a sine over the clip: 300 Hz at the start, about 2068 Hz a quarter in, 2800 Hz in
        // the middle, then back down.
        const float cutoff = 300.0f + 2500.0f * std::sin(3.14159f * t);
        // Coefficient of a one-pole low-pass for this cutoff; it stays between 0 and 1, so the
        // filter cannot run away.
        const float a = 1.0f - std::exp(-6.2832f * cutoff / static_cast<float>(kRate));
        low += a * (s[i] - low);
        // A second pole fed by the first makes the cut steeper.
        low2 += a * (low - low2);
        s[i] = low2;
    }
    applyAdsr(s, {.attack = 0.22f, .decay = 0.05f, .sustain = 0.9f, .release = 0.28f});
    return finish("whoosh", std::move(s), 0.5f);
}

ClipRef bite() {
    // Two jaws snapping shut: a knock and a click, then a smaller second snap.
    Random rng(0xb17e);
    Signal s;
    for (int i = 0; i < 2; ++i) {
        // Only the noise is halved for the second snap; the knock below has the same level in
        // both.
        Signal snap = burst(rng, Noise::White, 0.03f, 1200, 0, 0.0002f, 0.004f, i == 0 ? 1.0f : 0.5f);
        Signal knock = ping(1150, 0.06f, 0.015f);
        mixInto(snap, knock, 0, 0.7f);
        mixInto(s, snap, 0.045f * static_cast<float>(i), 1);
    }
    return finish("bite", std::move(s), 0.8f);
}

ClipRef revolverClick() {
    Random rng(0xc11c);
    Signal s;
    const float at[2] = {0, 0.09f};
    // Two clicks 90 ms apart, sharing one generator so that their noise differs.
    for (float when : at) {
        Signal c = burst(rng, Noise::White, 0.02f, 3000, 0, 0.0001f, 0.003f);
        Signal metal = ping(4200, 0.03f, 0.008f);
        mixInto(c, metal, 0, 0.5f);
        mixInto(s, c, when);
    }
    return finish("revolver_click", std::move(s), 0.5f);
}

ClipRef revolverSpin() {
    // The cylinder spun and snapped shut: a ratchet of clicks slowing down, then the latch.
    Random rng(0x5917);
    Signal s;
    float at = 0, gap = 0.028f;
    // The step adds the current gap before stretching it, so clicks fall at 0, 0.028, about 0.058
    // s and so on, each gap 7% longer.
    for (int i = 0; i < 18; ++i, at += gap, gap *= 1.07f) {
        Signal c = burst(rng, Noise::White, 0.012f, 3500, 0, 0.0001f, 0.002f, 0.6f);
        Signal metal = ping(5200, 0.02f, 0.005f);
        mixInto(c, metal, 0, 0.4f);
        mixInto(s, c, at);
    }
    Signal latch = burst(rng, Noise::White, 0.03f, 1800, 0, 0.0001f, 0.004f);
    Signal ring = ping(2600, 0.08f, 0.02f);
    mixInto(latch, ring, 0, 0.6f);
    // The loop leaves at one gap past the last click, about 0.95 s, so the latch lands near 1.0 s.
    mixInto(s, latch, at + 0.05f);
    return finish("revolver_spin", std::move(s), 0.5f);
}

ClipRef bulletInsert() {
    // A cartridge slid into its chamber: a short brassy scrape ending in a seated tick.
    Random rng(0xb0117);
    Signal s = burst(rng, Noise::Pink, 0.09f, 1200, 6000, 0.01f, 0.05f, 0.4f);
    Signal tick = ping(3600, 0.05f, 0.01f);
    // Placed 10 ms before the 0.09 s scrape ends, so the two sound like one movement.
    mixInto(s, tick, 0.08f, 0.8f);
    return finish("bullet_insert", std::move(s), 0.45f);
}

ClipRef ropePull() {
    // A creaking rope: a rough low buzz whose pitch jitters, over a fibrous rasp.
    Random rng(0x209e);
    Signal s;
    for (int i = 0; i < 6; ++i) {
        const float hz = rng.range(80.0f, 120.0f);
        Signal grain = tone({.wave = Wave::Saw,
                             .startHz = hz,
                             .endHz = hz * rng.range(0.8f, 1.2f),
                             .seconds = 0.1f,
                             .amplitude = 0.7f});
        // Each grain starts and ends quietly, which hides the jump in pitch where two grains meet.
        applyAdsr(grain, {.attack = 0.01f, .decay = 0.03f, .sustain = 0.7f, .release = 0.03f});
        s = concat({s, grain});
    }
    // Matches the six 0.1 s grains; a different count needs a different length here.
    Signal rasp = noise(Noise::Brown, 0.6f, rng, 0.5f);
    mixInto(s, rasp, 0);
    lowPass(s, 900);
    applyFades(s, 0.02f, 0.05f);
    return finish("rope_pull", std::move(s), 0.6f);
}

ClipRef marbleHit() {
    Signal s = ping(3200, 0.12f, 0.03f);
    // The overtone is about 1.6 times the base, not a whole multiple, and dies sooner, which
    // sounds like hard glass and not like a note.
    Signal over = ping(5150, 0.12f, 0.018f);
    mixInto(s, over, 0, 0.6f);
    return finish("marble_hit", std::move(s), 0.6f);
}

ClipRef splash() {
    Random rng(0x5b1a);
    Signal s = burst(rng, Noise::White, 0.9f, 0, 3000, 0.01f, 0.22f);
    for (int i = 0; i < 12; ++i) {
        const float hz = rng.range(350.0f, 700.0f);
        // Each bubble sweeps up to 2.5 times its pitch, 400 to 1000 Hz for example, the rising
        // blip of a drop.
        Signal bubble = tone({.wave = Wave::Sine,
                              .startHz = hz,
                              .endHz = hz * 2.5f,
                              .seconds = 0.05f,
                              .amplitude = rng.range(0.2f, 0.5f)});
        applyAdsr(bubble, {.attack = 0.005f, .decay = 0.01f, .sustain = 0.6f, .release = 0.02f});
        // The last possible bubble ends at 0.8 s, before the 0.9 s of noise does.
        mixInto(s, bubble, rng.range(0.1f, 0.75f));
    }
    return finish("splash", std::move(s), 0.7f);
}

} // namespace

// Recipes that use noise seed their own generator, so the order of these calls does not affect how
// a clip sounds.
void addEffects(AudioClips& clips) {
    clips.add(finish("gunshot", shot(0x6a5, 160, 0.7f), kShotPeak));
    {
        Signal s = shot(0x7e70, 200, 0.6f);
        Signal snap = crack(0x7e71, 0.05f, 2);
        // Added after shot has saturated its mix, so the snap keeps its sharp edge; finish then
        // brings the sum back to the shot level.
        mixInto(s, snap, 0, 0.6f);
        clips.add(finish("revolver_shot", std::move(s), kShotPeak));
    }
    clips.add(revolverClick());
    clips.add(revolverSpin());
    clips.add(bulletInsert());
    clips.add(crumble());
    // Three variants of one break, each longer and with more splinters, at the same peak.
    clips.add(finish("crack_1", crack(0xc1, 0.12f, 3), 0.75f));
    clips.add(finish("crack_2", crack(0xc2, 0.18f, 5), 0.75f));
    clips.add(finish("crack_3", crack(0xc3, 0.25f, 8), 0.75f));
    clips.add(glassBreak());
    clips.add(thud());
    clips.add(cheer());
    clips.add(scream());
    clips.add(buttonClick());
    clips.add(coin());
    // The win climbs a major chord up to the octave; the loss below sinks by semitones and then
    // drops further.
    clips.add(finish("win_jingle", melody(Wave::Triangle, {72, 76, 79, 84}, 0.12f, 0.6f), 0.5f));
    clips.add(finish("lose_sting", melody(Wave::Saw, {67, 66, 65, 61}, 0.28f, 0.9f), 0.55f));
    clips.add(slap());
    clips.add(whoosh());
    clips.add(bite());
    clips.add(ropePull());
    clips.add(marbleHit());
    clips.add(splash());
}

} // namespace Quorrel::soundset
