/*
 * Routes three authored sources into two mixer groups and drives their volume and playback.
 * Creation finds the mixer and assigns the groups; Init has to follow before anything fades,
 * because it records the levels that the resumes, the reset and the clock later return to. The
 * player's settings act on the group parameters while fades act on a source's own volume, so a
 * muted track can still fade and comes back at the right level. Fades go through FadeVolume, which
 * first drops the earlier ones on that source.
 */
#include "shell/sound/audio_manager.h"

#include "data/record/user_data.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"

namespace Quorrel {
namespace {

// The group named so under Master, made (with its exposed parameter) when missing.
eng::AudioGroup GroupWithParameter(eng::AudioMixer& mixer, const char* name, const char* parameter) {
    eng::AudioGroup group = mixer.findGroup(name);
    if (!group.valid()) group = mixer.addGroup(name);
    // If addGroup fails too, the invalid group is returned as it is and no parameter is bound to
    // it.
    if (group.valid() && !mixer.getFloat(parameter)) mixer.exposeParameter(parameter, group);
    return group;
}

} // namespace

void AudioManager::onCreate() {
    system_ = eng::AudioSystem::find(engine());
    if (eng::AudioMixer* mixer = audioMixer()) {
        musicGroup = GroupWithParameter(*mixer, kMusicGroupName, kMusicParameter);
        sfxGroup = GroupWithParameter(*mixer, kSfxGroupName, kSfxParameter);
    } else {
        eng::log::info("No audio system: the shell's music and sounds stay silent");
    }
    // Also runs without a mixer, handing over default groups. The three refs must be set by now,
    // since no other method here routes these sources.
    if (eng::AudioSource* s = mainMusicAudioSource.get()) s->outputGroup = musicGroup;
    if (eng::AudioSource* s = clockAudioSource.get()) s->outputGroup = sfxGroup;
    if (eng::AudioSource* s = timeCountdownAudioSource.get()) s->outputGroup = sfxGroup;
}

void AudioManager::onDestroy() {
    // The callback in ResetMusic holds a raw this and checks only the source's ref, so its tween
    // must be gone before the manager is.
    for (eng::AudioSource* s :
         {mainMusicAudioSource.get(), clockAudioSource.get(), timeCountdownAudioSource.get()})
        if (s) KillFades(*s);
}

eng::AudioMixer* AudioManager::audioMixer() const {
    eng::AudioSystem* system = system_.get();
    return system ? &system->mixer() : nullptr;
}

void AudioManager::Init() {
    // Calling this again in mid-fade would record the faded level, say 0.3 instead of 0.6, and
    // later resumes would stop there.
    if (eng::AudioSource* s = mainMusicAudioSource.get()) initmainMusicVolume = s->volume;
    if (eng::AudioSource* s = clockAudioSource.get()) initClockVolume = s->volume;
    SetMusic(userData ? userData->musicTrack() : true);
    SetSFX(userData ? userData->sfxTrack() : true);
}

void AudioManager::SetMusic(bool on) {
    if (eng::AudioMixer* m = audioMixer()) m->setFloat(kMusicParameter, on ? kOnDb : kOffDb);
}

void AudioManager::SetSFX(bool on) {
    if (eng::AudioMixer* m = audioMixer()) m->setFloat(kSfxParameter, on ? kOnDb : kOffDb);
}

void AudioManager::RouteToSfx(eng::AudioSource& source) {
    // A group the source already has wins. With no live manager the source stays unrouted until a
    // caller tries again.
    if (source.outputGroup.valid()) return;
    if (const AudioManager* manager = Find()) source.outputGroup = manager->sfxGroup;
}

void AudioManager::KillFades(eng::AudioSource& source) {
    engine().tweens().killAll(&source);
}

void AudioManager::FadeVolume(eng::AudioSource& source, float to, float seconds, std::function<void()> then) {
    // Needed for the immediate case as well: an older tween left running would overwrite the
    // volume set below on its next update.
    KillFades(source);
    if (seconds <= 0) {
        // At once, not on the next tween update: the mix of this frame already hears it.
        source.volume = to;
        // With no duration, then runs before this call returns, so a caller must have its state
        // ready beforehand.
        if (then) then();
        return;
    }
    // The tween outlives this call, so the lambdas hold a Ref and test it: a source destroyed in
    // mid-fade reads as 0 and takes no writes. The raw pointer given as target is the key
    // KillFades looks up.
    eng::Ref<eng::AudioSource> ref(&source);
    engine().tweens().to([ref] { return ref ? ref->volume : 0.0f; },
                         [ref](float v) {
                             if (ref) ref->volume = v;
                         },
                         to, {.duration = seconds, .target = &source, .onComplete = std::move(then)});
}

// --- main music

void AudioManager::PauseMusic() {
    if (eng::AudioSource* s = mainMusicAudioSource.get()) s->pause();
}

void AudioManager::PauseMusic(float fadeOut) {
    if (eng::AudioSource* s = mainMusicAudioSource.get()) FadeVolume(*s, 0, fadeOut);
}

void AudioManager::ResumeMusic() {
    eng::AudioSource* s = mainMusicAudioSource.get();
    if (!s) return;
    // The fades go first, or a fade-out still running would pull the restored volume down again.
    KillFades(*s);
    s->volume = initmainMusicVolume;
    s->play();
}

void AudioManager::ResumeMusic(float fadeIn) {
    // Raises the volume without calling play, so it undoes the fading PauseMusic but not the one
    // that pauses the source.
    if (eng::AudioSource* s = mainMusicAudioSource.get()) FadeVolume(*s, initmainMusicVolume, fadeIn);
}

void AudioManager::ResetMusic() {
    eng::AudioSource* s = mainMusicAudioSource.get();
    // A position of 2.9 s returns here with volume and fades untouched; 3.0 s goes on to the
    // restart.
    if (!s || s->time() < kResetMinPlayed) return;
    eng::Ref<eng::AudioSource> ref(s);
    // The rewind waits for silence so the jump is not heard: 0.5 s down, back to the start, 1 s
    // up, 1.5 s in all. Music that PauseMusic had faded to 0 also ends at its authored volume.
    FadeVolume(*s, 0, kResetFadeOut, [this, ref] {
        if (!ref) return;
        ref->setTime(0);
        ref->play();
        FadeVolume(*ref, initmainMusicVolume, kResetFadeIn);
    });
}

// --- clock

void AudioManager::PlayClockSFX(bool fade) {
    eng::AudioSource* s = clockAudioSource.get();
    if (!s) return;
    // Every clock call drops the fades before it, so a stop that is still fading out
    // cannot silence a clock started after it.
    if (fade) {
        // FadeVolume starts from the current volume, so a clock resting at its authored level
        // would have nothing to fade in from.
        s->volume = 0;
        FadeVolume(*s, initClockVolume, kClockFade);
    } else {
        KillFades(*s);
        // A fading stop leaves the volume at 0, so a plain start has to restore it.
        s->volume = initClockVolume;
    }
    s->play();
}

void AudioManager::StopClockSFX(bool fade) {
    eng::AudioSource* s = clockAudioSource.get();
    if (!s) return;
    if (!fade) {
        KillFades(*s);
        s->stop();
        return;
    }
    eng::Ref<eng::AudioSource> ref(s);
    FadeVolume(*s, 0, kClockFade, [ref] {
        if (ref) ref->stop();
    });
}

// --- countdown voice

void AudioManager::PlayTimeCountdownSFX(float timeLeft) {
    // The negated comparison below also turns away a NaN timeLeft, which a plain > test would let
    // through.
    eng::AudioSource* s = timeCountdownAudioSource.get();
    // A timer already at zero does not start it: a clock held at 0 would otherwise
    // replay the final beep every time the clip ends.
    if (!s || !(timeLeft <= kCountdownSeconds) || timeLeft <= 0 || s->isPlaying()) return;
    // Lines the voice up with the timer: with the 12.3 s lead, a timeLeft of 12.3 starts the clip
    // at 0 and a timeLeft of 5 starts it at 7.3 s. Later frames return above while it plays, so it
    // is not sought again.
    s->setTime(kCountdownSeconds - timeLeft);
    s->play();
}

void AudioManager::PauseTimeCountdownSFX() {
    if (eng::AudioSource* s = timeCountdownAudioSource.get()) s->pause();
}

void AudioManager::ResumeTimeCountdownSFX() {
    eng::AudioSource* s = timeCountdownAudioSource.get();
    // Playing already (the clock restarted it in step): playing again would rewind it.
    if (!s || s->isPlaying() || s->time() <= 0) return;
    // Reached only from a position past 0, so a revive before the countdown had begun stays
    // silent.
    s->play();
}

void AudioManager::StopTimeCountdownSFX() {
    if (eng::AudioSource* s = timeCountdownAudioSource.get()) s->stop();
}

// --- global pause

void AudioManager::PauseAll() {
    if (eng::AudioMixer* m = audioMixer()) m->setPaused(true);
}

void AudioManager::UnpauseAll() {
    if (eng::AudioMixer* m = audioMixer()) m->setPaused(false);
}

bool AudioManager::IsAllPaused() const {
    const eng::AudioMixer* m = audioMixer();
    // Without a mixer this is false even after PauseAll, which then does nothing.
    return m && m->paused();
}

// --- authoring

namespace {

eng::AudioSource* AddTrack(eng::SceneObject& parent, const char* name, const eng::AudioClips& clips,
                           const std::string& clip, float volume, bool loop, bool playOnAwake) {
    auto* s = parent.createChild(name)->add<eng::AudioSource>();
    s->clip = clip.empty() ? nullptr : clips.get(clip); // empty: a track left silent on purpose
    s->volume = volume;
    s->loop = loop;
    s->playOnAwake = playOnAwake;
    return s;
}

} // namespace

AudioManager* BuildAudioManager(eng::Scene& scene, const AudioManagerDef& def, const eng::AudioClips& clips) {
    eng::SceneObject* object = scene.create(AudioManager::kSingletonName);
    // The sources first, so the manager routes them to its groups when it is created.
    object->setActive(false);
    auto* manager = object->add<AudioManager>();
    manager->mainMusicAudioSource =
        AddTrack(*object, "MainMusic", clips, def.mainMusicClip, def.mainMusicVolume, true, true);
    manager->clockAudioSource =
        AddTrack(*object, "Clock", clips, def.clockClip, def.clockVolume, true, false);
    manager->timeCountdownAudioSource = AddTrack(*object, "TimeCountdown", clips, def.timeCountdownClip,
                                                 def.timeCountdownVolume, false, false);
    // Init is left to the caller: until it runs, the remembered volumes are the default 1, not the
    // authored values.
    object->setActive(true);
    return manager;
}

} // namespace Quorrel
