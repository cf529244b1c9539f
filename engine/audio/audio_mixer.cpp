/*
 * Mixes playing voices into interleaved stereo, with volumes set through a tree of groups. A
 * caller claims a voice with acquire(), gives it settings with configure() and then starts it; the
 * output side calls mix() or skip(). mutex_ guards groups, parameters and voices, but run() holds
 * it only to copy voice state into work_ and later to store the results. Each voice's seq tells
 * run() whether the voice was changed in between. Methods ending in Locked expect the caller to
 * hold mutex_.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace eng {

// Between the limits, -20 dB gives 0.1; at or below kSilentDb the result is exactly 0 rather than
// a tiny gain.
float dbToGain(float db) {
    if (!(db > kSilentDb)) return 0; // NaN is silence too
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float gainToDb(float gain) {
    if (!(gain > 0)) return kSilentDb;
    return std::clamp(20.0f * std::log10(gain), kSilentDb, kMaxDb);
}

AudioMixer::AudioMixer(const AudioMixerDef& def) : sampleRate_(def.sampleRate) {
    assert(def.sampleRate > 0 && def.maxVoices > 0);
    // Reserving the full limit means groups_ never reallocates, which keeps the references
    // returned by groupName() valid.
    groups_.reserve(kMaxGroups);
    // Master sits at index 0 and so has id 1: ids are index + 1, and a parent of 0 means none.
    groups_.push_back(Group{"Master", 0, 0, 1});
    voices_.resize(static_cast<size_t>(def.maxVoices));
    work_.resize(voices_.size());
    free_.reserve(voices_.size());
    for (size_t i = voices_.size(); i-- > 0;)
        free_.push_back(static_cast<uint32_t>(i));
}

// --- groups

AudioGroup AudioMixer::addGroup(std::string name, AudioGroup parent) {
    std::lock_guard lock(mutex_);
    // A group can only hang under one that already exists, which gives the table the order
    // refreshGainsLocked() needs.
    if (!groupOk(parent)) parent = master();
    for (const Group& g : groups_)
        if (g.name == name) {
            log::warn("audio mixer: group '{}' exists already", name);
            return {};
        }
    if (groups_.size() >= kMaxGroups) {
        log::warn("audio mixer: no room for group '{}' ({} groups)", name, kMaxGroups);
        return {};
    }
    groups_.push_back(Group{std::move(name), parent.id, 0, 1});
    refreshGainsLocked();
    return AudioGroup{static_cast<uint16_t>(groups_.size())};
}

AudioGroup AudioMixer::findGroup(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return AudioGroup{static_cast<uint16_t>(i + 1)};
    return {};
}

const std::string& AudioMixer::groupName(AudioGroup group) const {
    static const std::string none;
    std::lock_guard lock(mutex_);
    return groupOk(group) ? groups_[group.id - 1u].name : none;
}

AudioGroup AudioMixer::parentOf(AudioGroup group) const {
    std::lock_guard lock(mutex_);
    return groupOk(group) ? AudioGroup{groups_[group.id - 1u].parent} : AudioGroup{};
}

void AudioMixer::setVolume(AudioGroup group, float db) {
    std::lock_guard lock(mutex_);
    if (!groupOk(group)) group = master();
    groups_[group.id - 1u].db = std::isnan(db) ? kSilentDb : std::clamp(db, kSilentDb, kMaxDb);
    refreshGainsLocked();
}

float AudioMixer::volume(AudioGroup group) const {
    std::lock_guard lock(mutex_);
    return groups_[groupOk(group) ? group.id - 1u : 0u].db;
}

float AudioMixer::effectiveGain(AudioGroup group) const {
    std::lock_guard lock(mutex_);
    return groups_[groupOk(group) ? group.id - 1u : 0u].gain;
}

// Gains multiply down the tree: a -20 dB group under a parent with gain 0.1 gets 0.1 * 0.1 = 0.01.
void AudioMixer::refreshGainsLocked() {
    // Parents always come before their children in the table.
    for (Group& g : groups_)
        g.gain = dbToGain(g.db) * (g.parent ? groups_[g.parent - 1u].gain : 1.0f);
}

// --- exposed parameters

bool AudioMixer::exposeParameter(std::string name, AudioGroup group) {
    std::lock_guard lock(mutex_);
    if (!groupOk(group)) {
        log::warn("audio mixer: parameter '{}' bound to no group", name);
        return false;
    }
    for (auto& [n, g] : parameters_)
        if (n == name) {
            g = group.id;
            return true;
        }
    parameters_.emplace_back(std::move(name), group.id);
    return true;
}

bool AudioMixer::setFloat(std::string_view name, float db) {
    AudioGroup group;
    {
        // The lock ends with this block, before setVolume() takes mutex_ itself.
        std::lock_guard lock(mutex_);
        for (const auto& [n, g] : parameters_)
            if (n == name) group = AudioGroup{g};
    }
    if (!group.valid()) {
        log::warn("audio mixer: no exposed parameter '{}'", name);
        return false;
    }
    setVolume(group, db);
    return true;
}

std::optional<float> AudioMixer::getFloat(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const auto& [n, g] : parameters_)
        if (n == name) return groups_[g - 1u].db;
    return std::nullopt;
}

// --- global pause

void AudioMixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioMixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

// --- voices

AudioMixer::Voice* AudioMixer::voiceLocked(AudioVoice v) {
    // Handles hold index + 1 and the generation the slot had when it was claimed. freeLocked()
    // raises the generation, so an old handle gives null even after the slot is in use again.
    if (!v.valid() || v.index > voices_.size()) return nullptr;
    Voice& voice = voices_[v.index - 1];
    return voice.inUse && voice.generation == v.generation ? &voice : nullptr;
}

const AudioMixer::Voice* AudioMixer::voiceLocked(AudioVoice v) const {
    return const_cast<AudioMixer*>(this)->voiceLocked(v);
}

AudioVoice AudioMixer::acquire() {
    std::lock_guard lock(mutex_);
    if (free_.empty()) {
        if (!warnedFull_)
            log::warn("audio mixer: all {} voices are in use; sounds are dropped", voices_.size());
        warnedFull_ = true;
        return {};
    }
    const uint32_t slot = free_.back();
    free_.pop_back();
    Voice& v = voices_[slot];
    v.inUse = true;
    v.owner = 0;
    v.oneShots = 0;
    v.volumeScale = 1;
    v.settings = VoiceSettings{};
    v.playing = v.paused = false;
    v.position = 0;
    ++v.seq;
    return AudioVoice{slot + 1, v.generation};
}

// Frees the slot and makes its handles stale. Raising seq stops a run() in progress from writing
// its results into the freed slot or into the next sound that takes it.
void AudioMixer::freeLocked(uint32_t slot) {
    Voice& v = voices_[slot];
    if (v.owner) --voices_[v.owner - 1].oneShots;
    v.inUse = false;
    v.playing = false;
    v.settings.clip.reset();
    ++v.generation;
    ++v.seq;
    free_.push_back(slot);
}

void AudioMixer::stopOwnedLocked(uint32_t ownerSlot) {
    Voice& owner = voices_[ownerSlot];
    if (owner.oneShots == 0) return;
    for (uint32_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].inUse && voices_[i].owner == ownerSlot + 1) freeLocked(i);
}

void AudioMixer::release(AudioVoice voice) {
    std::lock_guard lock(mutex_);
    if (voiceLocked(voice)) {
        // One-shots go first, because run() reads their owner's slot for settings while they play.
        stopOwnedLocked(voice.index - 1);
        freeLocked(voice.index - 1);
    }
}

void AudioMixer::rewindLocked(Voice& v) {
    v.playing = false;
    v.paused = false;
    v.position = 0;
    ++v.seq;
}

// Clamps to the clip: 2 s into a clip of 48000 frames at 48000 Hz gives frame 47999, not 96000. An
// empty clip gives 0.
double AudioMixer::clipFrame(const AudioClip& clip, double seconds) {
    const double last = std::max(0.0, static_cast<double>(clip.frames()) - 1);
    return std::clamp(seconds * clip.sampleRate(), 0.0, last);
}

void AudioMixer::configure(AudioVoice voice, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = voiceLocked(voice)) {
        const bool newClip = v->settings.clip != settings.clip;
        v->settings = settings;
        if (newClip) rewindLocked(*v); // another clip never continues the old one's position
    }
}

void AudioMixer::start(AudioVoice voice, double fromSeconds) {
    std::lock_guard lock(mutex_);
    Voice* v = voiceLocked(voice);
    if (!v || !v->settings.clip) return;
    v->position = clipFrame(*v->settings.clip, fromSeconds);
    v->playing = v->settings.clip->frames() > 0;
    v->paused = false;
    // Makes the first block begin at its target gain instead of ramping from the gain of an
    // earlier block.
    v->fresh = true;
    ++v->seq;
}

void AudioMixer::stop(AudioVoice voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = voiceLocked(voice)) {
        stopOwnedLocked(voice.index - 1);
        rewindLocked(*v);
    }
}

void AudioMixer::pauseVoice(AudioVoice voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = voiceLocked(voice)) v->paused = paused; // one-shots read their owner's flag
}

void AudioMixer::seek(AudioVoice voice, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = voiceLocked(voice);
    if (!v || !v->settings.clip) return;
    v->position = clipFrame(*v->settings.clip, seconds);
    // Without this, a run() in progress would overwrite the new position with its own.
    ++v->seq;
}

VoiceStatus AudioMixer::status(AudioVoice voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = voiceLocked(voice);
    if (!v) return {};
    const double rate = v->settings.clip ? v->settings.clip->sampleRate() : 1;
    return VoiceStatus{v->playing, v->paused, v->position / rate};
}

bool AudioMixer::sounding(AudioVoice voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = voiceLocked(voice);
    // Unless paused, a voice whose own clip has ended still counts while its one-shots play.
    return v && !v->paused && (v->playing || v->oneShots > 0);
}

bool AudioMixer::playOneShot(AudioVoice owner, ClipRef clip, float volumeScale) {
    if (!clip || clip->frames() == 0) return false;
    // Claimed before the lock below, because acquire() locks mutex_ itself. run() passes the slot
    // over until playing is set.
    const AudioVoice shot = acquire();
    if (!shot.valid()) return false;
    std::lock_guard lock(mutex_);
    Voice& v = voices_[shot.index - 1];
    // With no valid owner the shot still plays, on the default settings that acquire() gave it.
    if (Voice* o = voiceLocked(owner)) {
        v.owner = owner.index;
        ++o->oneShots;
    }
    v.settings.clip = std::move(clip);
    v.volumeScale = std::max(0.0f, volumeScale);
    v.playing = true;
    v.fresh = true;
    return true;
}

int AudioMixer::voicesInUse() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size() - free_.size());
}

// --- output

void AudioMixer::mix(float* out, int frames) {
    if (out) run(out, frames);
}

void AudioMixer::skip(int frames) {
    run(nullptr, frames);
}

// work_ is read and written outside the lock, so only one thread may be in here at a time.
void AudioMixer::run(float* out, int frames) {
    if (frames <= 0) return;
    if (out) std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));

    size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        for (uint32_t i = 0; i < voices_.size(); ++i) {
            Voice& v = voices_[i];
            if (!v.inUse || !v.playing) continue;
            // A one-shot takes its owner's settings, with its own clip and scale.
            const Voice* owner = v.owner ? &voices_[v.owner - 1] : nullptr;
            const VoiceSettings& s = owner ? owner->settings : v.settings;
            const bool paused = (owner ? owner->paused : v.paused) || (paused_ && !s.ignorePause);
            Work& w = work_[count++];
            w.slot = i;
            w.seq = v.seq;
            w.clip = v.settings.clip;
            w.position = v.position;
            // One-shots play once even when their owner loops; otherwise they would not reach an
            // end and free their slot.
            w.loop = !v.owner && s.loop;
            w.advance = !paused;
            w.ended = false;
            // Clip frames per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz mixer steps
            // 0.5. Pitch 0 holds the position.
            w.step =
                std::clamp(s.pitch, 0.0f, 4.0f) * static_cast<double>(w.clip->sampleRate()) / sampleRate_;
            const float gain = (s.mute || paused) ? 0.0f
                                                  : std::max(0.0f, s.gain) * v.volumeScale *
                                                        groups_[groupOk(s.group) ? s.group.id - 1u : 0u].gain;
            const float pan = std::clamp(s.pan, -1.0f, 1.0f);
            // Panning only lowers the far side: 0.5 gives left 0.5 and right 1 times the gain, and
            // the centre leaves both at full gain.
            w.toLeft = gain * std::min(1.0f, 1.0f - pan);
            w.toRight = gain * std::min(1.0f, 1.0f + pan);
            // The gain ramps across the block from where the last one ended, since a jump would
            // click.
            w.fromLeft = v.fresh ? w.toLeft : v.lastLeft;
            w.fromRight = v.fresh ? w.toRight : v.lastRight;
        }
    }

    for (size_t i = 0; i < count; ++i)
        if (work_[i].advance) mixVoice(work_[i], out, frames);

    {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < count; ++i) {
            Work& w = work_[i];
            Voice& v = voices_[w.slot];
            // A different seq means the voice was started, moved, stopped, freed or given another
            // clip during the mixing, so these results no longer apply to it.
            if (v.seq == w.seq) {
                // Paused voices resume from silence, so unpausing never clicks.
                v.lastLeft = w.advance ? w.toLeft : 0.0f;
                v.lastRight = w.advance ? w.toRight : 0.0f;
                v.fresh = false;
                v.position = w.position;
                if (w.ended) {
                    if (v.owner) {
                        freeLocked(w.slot);
                    } else {
                        v.playing = false;
                        v.position = 0;
                    }
                }
            }
            w.clip.reset(); // the last reference may go here if the game dropped the clip
        }
    }

    if (out)
        for (int i = 0; i < frames * 2; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Runs without the lock, so it touches just the work entry, the clip, which w keeps alive, and the
// output. Samples are added to what earlier voices left in out.
void AudioMixer::mixVoice(Work& w, float* out, int frames) const {
    const AudioClip& clip = *w.clip;
    const size_t n = clip.frames();
    const double length = static_cast<double>(n);
    const bool stereo = clip.channels() == 2;
    double pos = w.position;
    const float inv = 1.0f / static_cast<float>(frames);
    // A silent voice only moves on; at the clip's own rate on whole frames there is nothing
    // between samples to interpolate. Both give the very values of the general case.
    const bool silent = !out || (w.fromLeft == 0 && w.toLeft == 0 && w.fromRight == 0 && w.toRight == 0);
    const bool whole = w.step == 1.0 && pos == std::floor(pos);
    if (silent && whole) {
        // Whole frames add without rounding: the walk below in one sum, wrapped or ended alike.
        pos += frames;
        if (pos >= length) {
            if (w.loop && n > 0)
                pos = std::fmod(pos, length);
            else
                w.ended = true;
        }
        w.position = pos;
        return;
    }
    for (int i = 0; i < frames; ++i) {
        // Checked before reading, so that a position past the end is not sampled. A voice that
        // ends midway leaves the rest of the block as it is.
        if (pos >= length) {
            if (!w.loop || n == 0) {
                w.ended = true;
                break;
            }
            // fmod keeps the fraction, so 100.5 in a loop of 100 frames goes on at 0.5, and it
            // also copes with steps longer than the clip.
            pos = std::fmod(pos, length);
        }
        if (!silent) {
            const auto i0 = static_cast<size_t>(pos);
            float l, r;
            if (whole) {
                l = clip.sample(i0, 0);
                r = stereo ? clip.sample(i0, 1) : l;
            } else {
                // The last frame blends with the first in a loop and with itself otherwise. At
                // position 2.25, with 0.4 at frame 2 and 0.8 at frame 3, the result is 0.5.
                const size_t i1 = i0 + 1 < n ? i0 + 1 : (w.loop ? 0 : i0);
                const auto frac = static_cast<float>(pos - static_cast<double>(i0));
                l = clip.sample(i0, 0) + (clip.sample(i1, 0) - clip.sample(i0, 0)) * frac;
                r = stereo ? clip.sample(i0, 1) + (clip.sample(i1, 1) - clip.sample(i0, 1)) * frac : l;
            }
            // Reaches 1 on the last frame, so the block ends at the target gain that the next one
            // starts from; 4 frames use 0.25, 0.5, 0.75 and 1.
            const float t = static_cast<float>(i + 1) * inv;
            out[2 * i] += l * (w.fromLeft + (w.toLeft - w.fromLeft) * t);
            out[2 * i + 1] += r * (w.fromRight + (w.toRight - w.fromRight) * t);
        }
        pos += w.step;
    }
    // Catches an end that falls on the block's edge, so the voice is stopped or freed with this
    // block instead of the next.
    if (!w.ended && pos >= length) {
        if (w.loop && n > 0)
            pos = std::fmod(pos, length);
        else
            w.ended = true;
    }
    w.position = pos;
}

} // namespace eng
