/*
 * Turns a scene object's authored values into settings for one mixer voice and forwards playback
 * commands to it. Commands that may need a voice go through ready(), which finds the system,
 * acquires the voice on first use and syncs it; stop() and the queries go through mixer() and
 * never acquire one. Enabling registers the source for the per-frame sync, disabling stops and
 * unregisters it, and destruction gives the voice back.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/spatial.h"

namespace eng {

AudioMixer* AudioSource::mixer() const {
    AudioSystem* system = owned_.system.get();
    return system ? &system->mixer() : nullptr;
}

// The system is looked up only while none is held and the object is in a scene. If the pool is
// empty the handle stays null, so the next call tries again.
AudioMixer* AudioSource::ready() {
    if (!owned_.system && object() && object()->scene()) owned_.system = AudioSystem::find(engine());
    AudioMixer* m = mixer();
    if (!m) return nullptr;
    if (!owned_.voice.valid()) owned_.voice = m->acquire();
    if (!owned_.voice.valid()) return nullptr;
    // Syncing here lets a clip or volume set just before play() reach the voice ahead of the
    // command.
    syncVoice();
    return m;
}

void AudioSource::syncVoice() {
    AudioSystem* system = owned_.system.get();
    if (!system || !owned_.voice.valid()) return;
    SpatialOutput spatial;
    if (spatialBlend > 0 && object())
        spatial = spatialize({.source = object()->position(),
                              .listener = system->listenerPosition(),
                              .listenerRotation = system->listenerRotation(),
                              .spatialBlend = spatialBlend,
                              .minDistance = minDistance,
                              .maxDistance = maxDistance});
    // A negative volume counts as 0, so volume -0.5 gives gain 0.
    system->mixer().configure(owned_.voice, VoiceSettings{.clip = clip,
                                                          .gain = std::max(0.0f, volume) * spatial.gain,
                                                          .pan = spatial.pan,
                                                          .pitch = pitch,
                                                          .loop = loop,
                                                          .mute = mute,
                                                          .ignorePause = ignoreListenerPause,
                                                          .group = outputGroup});
}

void AudioSource::play() {
    AudioMixer* m = ready();
    if (!m || !clip) return;
    // A playing source starts over at 0, while a stopped one starts at its stored position:
    // setTime(2.5), then play(), begins 2.5 s into a longer clip.
    const VoiceStatus s = m->status(owned_.voice);
    if (s.paused)
        m->pauseVoice(owned_.voice, false);
    else
        m->start(owned_.voice, s.playing ? 0.0 : s.time);
}

void AudioSource::playOneShot(const ClipRef& oneShot, float volumeScale) {
    if (AudioMixer* m = ready()) m->playOneShot(owned_.voice, oneShot, volumeScale);
}

void AudioSource::pause() {
    if (AudioMixer* m = ready()) m->pauseVoice(owned_.voice, true);
}

void AudioSource::unPause() {
    if (AudioMixer* m = ready()) m->pauseVoice(owned_.voice, false);
}

void AudioSource::stop() {
    if (AudioMixer* m = mixer(); m && owned_.voice.valid()) m->stop(owned_.voice);
}

bool AudioSource::isPlaying() const {
    const AudioMixer* m = mixer();
    return m && m->sounding(owned_.voice);
}

bool AudioSource::isPaused() const {
    const AudioMixer* m = mixer();
    return m && m->status(owned_.voice).paused;
}

float AudioSource::time() const {
    const AudioMixer* m = mixer();
    return m ? static_cast<float>(m->status(owned_.voice).time) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (AudioMixer* m = ready()) m->seek(owned_.voice, seconds);
}

void AudioSource::onEnable() {
    if (ready()) owned_.system->addSource(this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    if (AudioSystem* system = owned_.system.get()) system->removeSource(this);
}

void AudioSource::onDestroy() {
    if (AudioMixer* m = mixer()) m->release(owned_.voice);
    // With the handle nulled, later calls here cannot address the released voice.
    owned_.voice = {};
}

} // namespace eng
