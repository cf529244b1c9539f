#pragma once
// The SDL2 audio device: stereo float at the mixer's rate, filled by the mixer on SDL's
// audio thread (SDL converts when the hardware wants another format).
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace eng {

class SdlAudioDevice : public AudioDevice {
  public:
    // Null with why filled when the audio subsystem or the device does not open. It
    // mixes once started.
    static std::unique_ptr<SdlAudioDevice> open(AudioMixer& mixer, int bufferFrames, std::string& why);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    AudioBackend backend() const override { return AudioBackend::Sdl; }
    void start() override;

  private:
    SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    static void callback(void* self, unsigned char* stream, int bytes);

    AudioMixer& mixer_;
    unsigned device_ = 0;
};

} // namespace eng
