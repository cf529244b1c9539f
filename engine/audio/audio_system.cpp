#include "engine/audio/audio_system.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace eng {
AudioSystem::AudioSystem(Engine& engine, const AudioSystemDef& def) : engine_(engine), mixer_(def.mixer) {
    if (def.openInBackground && def.backend != AudioBackend::Null) {
        device_ = std::make_unique<NullAudioDevice>(mixer_);
        opening_ = std::async(std::launch::async,
                              [this, backend = def.backend, frames = def.bufferFrames, heard = def.heard] {
                                  auto device = openAudioDevice(mixer_, backend, frames, true);
                                  if (auto* null = dynamic_cast<NullAudioDevice*>(device.get()))
                                      null->setHeard(heard); // no sound card
                                  return device;
                              });
    } else {
        device_ = openAudioDevice(mixer_, def.backend, def.bufferFrames);
    }
    if (NullAudioDevice* null = nullDevice()) null->setHeard(def.heard);
    engine_.addSystem(this);
}

AudioSystem::~AudioSystem() {
    engine_.removeSystem(this);
    if (opening_.valid()) opening_.get(); // held: it never mixed
    device_.reset();                      // the audio thread stops before the mixer goes
}

void AudioSystem::waitForDevice() {
    if (opening_.valid()) opening_.wait();
    adoptOpenedDevice();
}

void AudioSystem::adoptOpenedDevice() {
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    device_ = opening_.get();
    device_->start(); // from now on its thread alone mixes
}

AudioSystem* AudioSystem::find(const Engine& engine) {
    return engine.findSystem<AudioSystem>();
}

void AudioSystem::setListenerPose(const Vec3& position, const Quat& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

Vec3 AudioSystem::listenerPosition() const {
    return listeners_.empty() ? listenerPosition_ : listeners_.back()->object()->position();
}

Quat AudioSystem::listenerRotation() const {
    return listeners_.empty() ? listenerRotation_ : listeners_.back()->object()->rotation();
}

void AudioSystem::lateUpdate() {
    for (AudioSource* source : sources_)
        source->syncVoice();
    adoptOpenedDevice();
    device_->advance(engine_.time().unscaledDeltaTime);
}

void AudioSystem::addSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::removeSource(AudioSource* source) {
    std::erase(sources_, source);
}

void AudioSystem::addListener(AudioListener* listener) {
    removeListener(listener);
    listeners_.push_back(listener);
}

void AudioSystem::removeListener(AudioListener* listener) {
    std::erase(listeners_, listener);
}

} // namespace eng
