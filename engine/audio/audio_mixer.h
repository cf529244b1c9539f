#pragma once
// The mixer: a tree of groups with volumes in dB, exposed parameters bound to group
// volumes by name, a global pause, and a fixed pool of voices that it mixes into
// interleaved stereo float output.
//
// Threads: every call except mix() belongs to the game thread. mix() may run on an audio
// thread (one thread at a time: it keeps scratch state). Both sides share one short lock: the game thread
// holds it to change a voice or a volume; mix() holds it only to copy what it needs before mixing and to
// write the new positions back afterwards, never while mixing. A command (start, stop, seek) bumps the
// voice's sequence number, so a write-back from a mix that began before the command never undoes it.
//
// Levels: a group volume of -80 dB or below is silence (gain 0); volumes are clamped to
// [-80, +20] dB. A voice's gain is its own gain times every group gain up to Master.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

inline constexpr float kSilentDb = -80.0f;
inline constexpr float kMaxDb = 20.0f;
// -80 dB or below gives 0.
float dbToGain(float db);
// 0 gives -80 dB.
float gainToDb(float gain);

// A mixer group; the null group (id 0) stands for Master where a group is expected.
struct AudioGroup {
    uint16_t id = 0; // index + 1
    bool valid() const { return id != 0; }
    bool operator==(const AudioGroup&) const = default;
};

// A voice of the mixer's pool; index + generation, zero is null.
struct AudioVoice {
    uint32_t index = 0; // slot + 1
    uint32_t generation = 0;
    bool valid() const { return index != 0; }
    bool operator==(const AudioVoice&) const = default;
};

// What a voice plays and how; changing these never restarts it.
struct VoiceSettings {
    ClipRef clip;
    float gain = 1;  // linear, before group volumes
    float pan = 0;   // -1 left .. +1 right
    float pitch = 1; // playback rate, clamped to [0, 4]; 2 plays twice as fast, an octave up
    bool loop = false;
    bool mute = false;        // silent but still advancing
    bool ignorePause = false; // keeps playing through the global pause (UI sounds)
    AudioGroup group;         // null: Master
};

struct VoiceStatus {
    bool playing = false; // started and not ended or stopped (true while paused)
    bool paused = false;  // paused by pauseVoice
    double time = 0;      // s, playback position in the clip
};

struct AudioMixerDef {
    int sampleRate = 48000; // Hz of the output
    int maxVoices = 256;    // pool size: sources plus one-shots playing at once
};

class AudioMixer {
  public:
    static constexpr int kMaxGroups = 32;

    explicit AudioMixer(const AudioMixerDef& def = {});
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }

    // --- groups
    AudioGroup master() const { return AudioGroup{1}; }
    // A new group under parent (null: Master). Names are unique; a taken name or a full
    // table logs and gives the null group.
    AudioGroup addGroup(std::string name, AudioGroup parent = {});
    AudioGroup findGroup(std::string_view name) const;
    const std::string& groupName(AudioGroup group) const;
    AudioGroup parentOf(AudioGroup group) const;
    void setVolume(AudioGroup group, float db);
    float volume(AudioGroup group) const; // dB
    // Product of the group's gain and its ancestors'.
    float effectiveGain(AudioGroup group) const;

    // --- exposed parameters: a name bound to a group's volume in dB
    bool exposeParameter(std::string name, AudioGroup group);
    // False (with a log line) for an unknown name.
    bool setFloat(std::string_view name, float db);
    std::optional<float> getFloat(std::string_view name) const;

    // --- global pause: voices stop advancing and sounding, and resume where they were;
    // voices with ignorePause go on.
    void setPaused(bool paused);
    bool paused() const;

    // --- voices
    // A voice from the pool (null, logged once, when the pool is empty). It stays the
    // caller's until released.
    AudioVoice acquire();
    void release(AudioVoice voice);
    void configure(AudioVoice voice, const VoiceSettings& settings);
    // Plays from fromSeconds (clamped into the clip), unpausing.
    void start(AudioVoice voice, double fromSeconds = 0);
    // Stops the voice and its one-shots; the position returns to 0.
    void stop(AudioVoice voice);
    // Pauses or resumes the voice and its one-shots, keeping the position.
    void pauseVoice(AudioVoice voice, bool paused);
    void seek(AudioVoice voice, double seconds);
    VoiceStatus status(AudioVoice voice) const;
    // True while the voice or one of its one-shots sounds (not paused).
    bool sounding(AudioVoice voice) const;

    // A fire-and-forget voice playing clip once with owner's settings (gain times
    // volumeScale; owner's pan, pitch, group, mute and pause follow it while it plays).
    // Returns false when the pool is empty. owner null: plays with default settings.
    bool playOneShot(AudioVoice owner, ClipRef clip, float volumeScale = 1);
    int voicesInUse() const;

    // --- output (any thread)
    // Mixes frames of interleaved stereo into out (2 * frames floats), advancing voices.
    void mix(float* out, int frames);
    // Advances voices by frames exactly as mix() would, making no sound (an output no one
    // hears: positions, ends and one-shots keep time).
    void skip(int frames);

  private:
    struct Group {
        std::string name;
        uint16_t parent = 0; // id, 0 for Master
        float db = 0;
        float gain = 1; // effective, refreshed on every change
    };
    struct Voice {
        uint32_t generation = 1;
        bool inUse = false;
        uint32_t owner = 0;    // slot + 1 of the voice a one-shot belongs to
        uint32_t oneShots = 0; // one-shots playing for this voice
        float volumeScale = 1;
        VoiceSettings settings;
        bool playing = false;
        bool paused = false;
        double position = 0; // frames of the clip
        uint32_t seq = 0;
        // written by mix()
        float lastLeft = 0, lastRight = 0;
        bool fresh = true; // no gain ramp from the last block
    };
    // What mix() copies out of a voice.
    struct Work {
        uint32_t slot;
        uint32_t seq;
        ClipRef clip;
        double position;
        double step;
        float fromLeft, fromRight, toLeft, toRight;
        bool loop;
        bool advance; // false while paused
        bool ended;
    };

    Voice* voiceLocked(AudioVoice v);
    const Voice* voiceLocked(AudioVoice v) const;
    bool groupOk(AudioGroup g) const { return g.id >= 1 && g.id <= groups_.size(); }
    void refreshGainsLocked();
    void stopOwnedLocked(uint32_t ownerSlot);
    void freeLocked(uint32_t slot);
    static void rewindLocked(Voice& v);
    // Frame of the clip at seconds, kept inside the clip.
    static double clipFrame(const AudioClip& clip, double seconds);
    // mix() into out, or with out null skip().
    void run(float* out, int frames);
    // out null: the voice only moves on.
    void mixVoice(Work& w, float* out, int frames) const;

    int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Group> groups_;
    std::vector<std::pair<std::string, uint16_t>> parameters_;
    bool paused_ = false;
    std::vector<Voice> voices_;
    std::vector<uint32_t> free_; // slots
    std::vector<Work> work_;     // mix()'s scratch, sized once
    bool warnedFull_ = false;
};

} // namespace eng
