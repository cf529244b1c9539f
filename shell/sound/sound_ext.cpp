/*
 * Forwards sound calls to the SoundController instance and drops them when there is none, so
 * callers need no check of their own.
 */
#include "shell/sound/sound_ext.h"

#include "shell/sound/sound_controller.h"

namespace Quorrel {

void SoundExt::PlaySound(const SoundInfo& sound) {
    if (SoundController* c = SoundController::I(); c && sound.Clip) c->PlaySoundEffect(sound);
}

void SoundExt::PlaySoundOne(const SoundInfo& sound, float delay) {
    // An empty clip is turned away inside the controller, before any time is recorded.
    if (SoundController* c = SoundController::I()) c->PlaySoundOne(sound, delay);
}

void SoundExt::StopSoundOne(const SoundInfo& sound) {
    if (SoundController* c = SoundController::I()) c->StopSoundEffect(sound);
}

void SoundExt::PlayMusicLoop(const SoundInfo& sound) {
    if (SoundController* c = SoundController::I()) c->PlayBackgroundMusic(sound);
}

} // namespace Quorrel
