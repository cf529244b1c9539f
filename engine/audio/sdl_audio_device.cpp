/*
 * Opens an SDL audio device and feeds it from the mixer. The device holds only a reference to the
 * mixer, which must outlive it.
 */
#include "engine/audio/sdl_audio_device.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace eng {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(AudioMixer& mixer, int bufferFrames, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> self(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // The clamp keeps the size within what a Uint16 holds.
    want.samples = static_cast<Uint16>(std::clamp(bufferFrames, 64, 8192));
    want.callback = &SdlAudioDevice::callback;
    // SDL keeps this raw pointer; the object is on the heap, so moving the returned unique_ptr
    // leaves it valid.
    want.userdata = self.get();
    SDL_AudioSpec have{};
    self->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (self->device_ == 0) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    log::info("audio: {} at {} Hz, {} frames a buffer", SDL_GetCurrentAudioDriver(), have.freq, have.samples);
    return self;
}

void SdlAudioDevice::start() {
    // SDL opens devices paused, so the callback first runs after this.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback, so the mixer is never used after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A stereo float frame is 8 bytes, so 4096 bytes ask for 512 frames.
    device->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace eng
