/*
 * Plays effects and looping music from two pools of child sources and keeps three on/off flags.
 * The flags are static, so they can be read and set with no controller alive; creating one
 * overwrites them from its store, and the setters write back through the live controller. An
 * effect takes whichever source is idle, while music stays on its current source as long as the
 * clip is the same. Mixer groups are fetched from the AudioManager at each play, so either object
 * may be created first.
 */
#include "shell/sound/sound_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "shell/sound/audio_manager.h"

namespace Quorrel {
namespace {

bool ReadFlag(const RecordStore* store, const char* key) {
    // Only an exact 1 counts as on, so a stored 2 reads as off.
    return !store || store->getInt(key, 1) == 1;
}

} // namespace

void SoundController::onCreate() {
    _isMusicOn = ReadFlag(store_, kMusicKey);
    _isSoundOn = ReadFlag(store_, kSoundKey);
    _isVibration = ReadFlag(store_, kVibrationKey);
}

// --- flags

void SoundController::StoreFlag(const char* key, bool on) {
    // Without a live controller or a store the change stays in the static flag, and the next
    // onCreate replaces it.
    if (SoundController* c = Find(); c && c->store_) c->store_->setInt(key, on ? 1 : 0);
}

void SoundController::SetIsMusicOn(bool on) {
    _isMusicOn = on;
    // Turning music on again does not restart what stops here; that takes another
    // PlayBackgroundMusic call.
    if (SoundController* c = Find(); c && !on) c->StopBackgroundMusic();
    StoreFlag(kMusicKey, on);
    // Raised last, so a listener finds the flag, the store and the sources already changed.
    OnBgmVolumeChanged.invoke();
}

void SoundController::SetIsSoundOn(bool on) {
    _isSoundOn = on;
    if (SoundController* c = Find(); c && !on) c->StopBackgroundMusic();
    StoreFlag(kSoundKey, on);
    OnBgmVolumeChanged.invoke();
}

void SoundController::SetIsVibration(bool on) {
    _isVibration = on;
    StoreFlag(kVibrationKey, on);
}

// --- groups: the music manager's, or Master when there is none

eng::AudioGroup SoundController::MusicGroup() const {
    const AudioManager* manager = AudioManager::Find();
    return manager ? manager->musicGroup : eng::AudioGroup{};
}

eng::AudioGroup SoundController::SfxGroup() const {
    const AudioManager* manager = AudioManager::Find();
    return manager ? manager->sfxGroup : eng::AudioGroup{};
}

// --- effects

eng::AudioSource* SoundController::FreeEffectSource() {
    // A paused source is not free: taking it would lose the sound waiting to go on.
    for (const eng::Ref<eng::AudioSource>& ref : _audioSources)
        if (eng::AudioSource* s = ref.get(); s && !s->isPlaying() && !s->isPaused()) return s;
    std::erase_if(_audioSources, [](const eng::Ref<eng::AudioSource>& ref) { return !ref; });
    auto* s = object()->createChild("SoundEffect")->add<eng::AudioSource>();
    _audioSources.emplace_back(s);
    return s;
}

void SoundController::PlaySoundEffect(const SoundInfo& sound) {
    PlaySoundEffect(sound, object()->position(), 0);
}

void SoundController::PlaySoundEffect(const SoundInfo& sound, const eng::Vec3& position, float spatialBlend,
                                      float pitch) {
    if (!_isSoundOn || !sound.Clip) return;
    eng::AudioSource* s = FreeEffectSource();
    // Everything is written afresh, because a reused source still carries the last effect's
    // position, blend and pitch.
    s->object()->setPosition(position);
    s->outputGroup = SfxGroup();
    s->clip = sound.Clip;
    s->volume = sound.Volume * kEffectVolume;
    s->spatialBlend = spatialBlend;
    s->pitch = pitch;
    s->loop = false;
    s->play();
}

void SoundController::StopSoundEffect(const SoundInfo& sound) {
    if (!sound.Clip) return;
    for (const eng::Ref<eng::AudioSource>& ref : _audioSources)
        if (eng::AudioSource* s = ref.get(); s && s->clip == sound.Clip) s->stop();
}

void SoundController::PlayRandom(const std::vector<SoundInfo>& sounds) {
    if (sounds.empty()) return;
    // Relies on range leaving out its upper end: three entries give index 0, 1 or 2.
    PlaySoundEffect(
        sounds[static_cast<size_t>(eng::Random::global().range(0, static_cast<int>(sounds.size())))]);
}

void SoundController::PlaySoundOne(const SoundInfo& sound, float delay) {
    if (!sound.Clip) return;
    const double now = engine().time().time;
    auto it = playOneDict.find(sound.Clip);
    if (it != playOneDict.end() && now - it->second < static_cast<double>(delay)) return;
    // Marked even when sound is off. With a delay of 0.5, a play at 10.0 drops a call at 10.3,
    // which leaves the mark alone, and 10.5 plays again.
    playOneDict[sound.Clip] = now;
    PlaySoundEffect(sound);
}

// --- background music

eng::AudioSource* SoundController::FreeBackgroundSource() {
    for (const eng::Ref<eng::AudioSource>& ref : _backgroundSource)
        if (eng::AudioSource* s = ref.get(); s && !s->isPlaying() && !s->isPaused()) return s;
    std::erase_if(_backgroundSource, [](const eng::Ref<eng::AudioSource>& ref) { return !ref; });
    auto* s = object()->createChild("bgSound")->add<eng::AudioSource>();
    s->loop = true;
    _backgroundSource.emplace_back(s);
    return s;
}

void SoundController::PlayBackgroundMusic(const SoundInfo& sound) {
    if (!sound.Clip) return;
    // Decided at this call: music begun while the flag is off loops at volume 0 until the next
    // call raises it.
    const float volume = _isMusicOn ? sound.Volume : 0.0f;
    eng::AudioSource* current = _currentBackgroundSource.get();
    // The current ref survives StopBackgroundMusic, so the same clip goes back to its old source.
    if (!current || current->clip != sound.Clip) {
        current = FreeBackgroundSource();
        _currentBackgroundSource = current;
        current->clip = sound.Clip;
    }
    current->outputGroup = MusicGroup();
    current->volume = volume;
    current->play();
}

void SoundController::StopBackgroundMusic() {
    for (const eng::Ref<eng::AudioSource>& ref : _backgroundSource)
        if (eng::AudioSource* s = ref.get()) s->stop();
}

SoundController* BuildSoundController(eng::Scene& scene, RecordStore* store) {
    // The store is passed at construction because onCreate reads the flags from it; it is kept as
    // a raw pointer and must outlive the controller.
    return scene.create(SoundController::kSingletonName)->add<SoundController>(store);
}

} // namespace Quorrel
