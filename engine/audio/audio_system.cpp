/*
 * Ties the mixer to the engine's frame: registered sources push their settings to their voices,
 * then the output device is advanced. Sources and listeners are held as plain pointers, so each
 * must be removed before it dies. The listener pose comes from the most recently added listener,
 * or from setListenerPose() when there is none.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace eng {
AudioSystem::AudioSystem(Engine& engine, const AudioSystemDef& def)
    : engine_(engine), mixer_(def.mixer), device_(openAudioDevice(mixer_, def.backend, def.bufferFrames)) {
    if (NullAudioDevice* null = nullDevice()) null->setHeard(def.heard);
    engine_.addSystem(this);
}

AudioSystem::~AudioSystem() {
    engine_.removeSystem(this);
    device_.reset(); // the audio thread stops before the mixer goes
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
    // Voices are synced first, so that whatever advance() mixes uses this frame's values.
    for (AudioSource* source : sources_)
        source->syncVoice();
    device_->advance(engine_.time().unscaledDeltaTime);
}

void AudioSystem::addSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::removeSource(AudioSource* source) {
    std::erase(sources_, source);
}

void AudioSystem::addListener(AudioListener* listener) {
    // Removing first prevents a duplicate and moves a listener added again to the back, which
    // makes it the current one.
    removeListener(listener);
    listeners_.push_back(listener);
}

void AudioSystem::removeListener(AudioListener* listener) {
    std::erase(listeners_, listener);
}

} // namespace eng
