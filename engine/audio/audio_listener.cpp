/*
 * Adds the listener to the engine's audio system when it is enabled and removes it from that same
 * system when disabled.
 */
#include "engine/audio/audio_listener.h"

namespace eng {

void AudioListener::onEnable() {
    owned_.system = AudioSystem::find(engine());
    if (AudioSystem* system = owned_.system.get()) system->addListener(this);
}

void AudioListener::onDisable() {
    if (AudioSystem* system = owned_.system.get()) system->removeListener(this);
}

} // namespace eng
