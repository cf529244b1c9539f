/*
 * Drives the mixer without sound hardware, in step with the time the caller passes in, and opens
 * either that null device or the SDL one.
 */
#include "engine/audio/audio_device.h"

#include <cmath>

#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"

namespace eng {

// At 48000 Hz, 0.0101 s is 484.8 frames: 484 are mixed and 0.8 is carried, so the next such call
// has 485.6 and mixes 485.
void NullAudioDevice::advance(double seconds) {
    carry_ += std::max(0.0, seconds) * mixer_.sampleRate();
    const double whole = std::floor(carry_);
    carry_ -= whole;
    render(static_cast<int>(whole));
}

void NullAudioDevice::render(int frames) {
    frames = std::max(frames, 0);
    framesMixed_ += frames;
    if (!heard_) {
        mixer_.skip(frames);
        lastFrames_ = 0;
        return;
    }
    const size_t need = static_cast<size_t>(frames) * 2;
    if (buffer_.size() < need) buffer_.resize(need); // grows to the longest frame once
    mixer_.mix(buffer_.data(), frames);
    // buffer_ may be longer than this block, so lastOutput() goes by this count.
    lastFrames_ = static_cast<size_t>(frames);
    if (recording_)
        recorded_.insert(recorded_.end(), buffer_.begin(), buffer_.begin() + static_cast<long>(need));
}

std::unique_ptr<AudioDevice> openAudioDevice(AudioMixer& mixer, AudioBackend backend, int bufferFrames) {
    if (backend == AudioBackend::Null) return std::make_unique<NullAudioDevice>(mixer);
    std::string why;
    if (auto device = SdlAudioDevice::open(mixer, bufferFrames, why)) return device;
    if (backend == AudioBackend::Sdl)
        log::warn("audio: no audio device ({}); mixing to the null device", why);
    else
        log::info("audio: no audio device ({}); mixing to the null device", why);
    return std::make_unique<NullAudioDevice>(mixer);
}

} // namespace eng
