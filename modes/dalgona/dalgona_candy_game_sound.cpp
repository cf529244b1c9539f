/*
 * Plays one-shot effects in rotation over four child audio sources, and the music on a fifth,
 * looping one. onCreate makes these sources, so until it has run nothing can sound. PlaySoundOne
 * holds back quick repeats of a clip and passes the rest to Play. Plays are counted before a clip
 * or source is looked up, so the counts grow even when nothing can be heard.
 */
#include "modes/dalgona/dalgona_candy_game_sound.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "shell/sound/sound_set.h"

namespace {
constexpr int kEffectSources = 4;
}

void DalgonaCandy_GameSound::onCreate() {
    // With a device to hear them, make sure the synthesized set is there.
    if (eng::AudioSystem::find(engine()) && !eng::AudioClips::global().has("crack_1"))
        Quorrel::AddSoundSet(eng::AudioClips::global());
    eng::SceneObject* m = object()->createChild("Music");
    music_ = m->add<eng::AudioSource>();
    music_->loop = true;
    for (int i = 0; i < kEffectSources; ++i)
        effects_.push_back(object()->createChild("Fx" + std::to_string(i))->add<eng::AudioSource>());
}

eng::AudioSource* DalgonaCandy_GameSound::nextEffectSource() {
    if (effects_.empty()) return nullptr;
    // The index wraps, so with four sources the fifth effect goes to the first source again.
    eng::AudioSource* s = effects_[nextEffect_ % effects_.size()].get();
    ++nextEffect_;
    return s;
}

void DalgonaCandy_GameSound::Play(const Entry& sound) {
    if (sound.clip.empty()) return;
    ++plays_[sound.clip];
    eng::ClipRef clip = eng::AudioClips::global().find(sound.clip);
    eng::AudioSource* s = nextEffectSource();
    if (!clip || !s) return;
    s->pitch = sound.pitch;
    s->playOneShot(clip, sound.volume);
}

void DalgonaCandy_GameSound::PlaySoundOne(const Entry& sound, float delay) {
    const double now = engine().time().time;
    auto it = lastPlayed_.find(sound.clip);
    if (it != lastPlayed_.end() && now - it->second < delay) return;
    // Stamped only when the sound goes through, so skipped calls do not lengthen the wait: with a
    // delay of 0.1, calls at 0, 0.06 and 0.12 s play the first and the third.
    lastPlayed_[sound.clip] = now;
    Play(sound);
}

void DalgonaCandy_GameSound::PlayMusic() {
    if (pauseShellMusic) pauseShellMusic();
    ++plays_[music.clip];
    eng::AudioSource* s = music_.get();
    if (!s) return;
    s->clip = eng::AudioClips::global().find(music.clip);
    s->volume = music.volume;
    if (s->clip && !s->isPlaying()) s->play();
}

void DalgonaCandy_GameSound::StopMusic() {
    if (eng::AudioSource* s = music_.get()) s->stop();
}

int DalgonaCandy_GameSound::PlayCount(const std::string& clip) const {
    auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}
