#pragma once
// Audio outputs behind one seam: the SDL2 device (mixes on SDL's audio thread) and the
// null device of headless runs (mixes when the frame loop advances it, so tests can read
// exactly what would have been heard). Opening picks SDL when asked for or by default,
// and falls back to the null device, with one log line, when no device opens.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace eng {

enum class AudioBackend { Auto, Sdl, Null };

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual AudioBackend backend() const = 0;
    // Headless devices mix seconds of output now; real devices pull on their own thread
    // and ignore this.
    virtual void advance(double /*seconds*/) {}
};

class NullAudioDevice : public AudioDevice {
  public:
    explicit NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    AudioBackend backend() const override { return AudioBackend::Null; }

    // Mixes seconds * rate frames; the fraction of a frame left over carries to the next.
    void advance(double seconds) override;
    void render(int frames);

    // Interleaved stereo of the last advance or render.
    std::span<const float> lastOutput() const { return {buffer_.data(), lastFrames_ * 2}; }
    // While recording, every mixed frame is also kept (tests, WAV dumps).
    void setRecording(bool on) { recording_ = on; }
    // Unheard, the device makes no sound: voices only keep time (nothing listens to a
    // headless run), and the last output and the recording stay empty.
    void setHeard(bool heard) { heard_ = heard; }
    const std::vector<float>& recorded() const { return recorded_; }
    void clearRecorded() { recorded_.clear(); }
    int64_t framesMixed() const { return framesMixed_; }

  private:
    AudioMixer& mixer_;
    std::vector<float> buffer_;
    size_t lastFrames_ = 0;
    double carry_ = 0;
    int64_t framesMixed_ = 0;
    bool recording_ = false;
    bool heard_ = true;
    std::vector<float> recorded_;
};

// Auto and Sdl: the SDL device, else a null device (with a log line: info for Auto, a
// warning when SDL was asked for). Null: a null device. Never null. bufferFrames is the
// size of SDL's callback.
std::unique_ptr<AudioDevice> openAudioDevice(AudioMixer& mixer, AudioBackend backend,
                                             int bufferFrames = 1024);

} // namespace eng
