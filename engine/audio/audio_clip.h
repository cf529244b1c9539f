#pragma once
// Audio clips: float PCM (mono or interleaved stereo) with a name, and the registry that
// hands them out by name. Clips are shared and immutable once made, so the mixer can keep
// reading one on the audio thread while the game drops it.
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    static constexpr int kDefaultRate = 48000; // Hz

    // samples are interleaved when channels is 2. Bad data (channels not 1 or 2, a rate
    // of 0, a sample count that does not fill whole frames) is logged and gives null.
    static ClipRef create(std::string name, int channels, int sampleRate, std::vector<float> samples);
    static ClipRef mono(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate);
    // Left and right are interleaved; the shorter one is padded with silence.
    static ClipRef stereo(std::string name, const std::vector<float>& left, const std::vector<float>& right,
                          int sampleRate = kDefaultRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; } // Hz
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    double length() const { return static_cast<double>(frames()) / sampleRate_; } // s
    std::span<const float> samples() const { return samples_; }
    // Sample of channel ch at frame i (mono clips ignore ch).
    float sample(size_t frame, int ch) const {
        return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channels_ > 1 ? ch : 0)];
    }
    float peak() const { return peak_; } // largest absolute sample

    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
    float peak_ = 0;
};

// Clips by name. Registered once at start; lookups are main-thread.
class AudioClips {
  public:
    static AudioClips& global();

    // Registers (or replaces) clip under its name. Null is ignored.
    void add(ClipRef clip);
    // Registers clips another thread is still making (so start-up need not wait for
    // them): the first lookup that comes before they are ready waits for them.
    void addLater(std::future<std::vector<ClipRef>> clips);
    // The clip, or null when nothing is registered under name (see get for a logged miss).
    ClipRef find(std::string_view name) const;
    // Like find, with a warning in the log when the clip is missing.
    ClipRef get(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Registered names, sorted.
    std::vector<std::string> names() const;
    size_t size() const {
        settle();
        return clips_.size();
    }
    void clear() {
        settle();
        clips_.clear();
    }
    // Takes in the clips of every later registration, waiting for those still being made.
    void settle() const;

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, ClipRef, Hash, std::equal_to<>> clips_;
    mutable std::vector<std::future<std::vector<ClipRef>>> pending_;
};

} // namespace eng
