#pragma once
// SoundController: plays every sound besides the shell's own tracks. Effects come from a
// pool of sources that only grows (a finished source is reused), flat or positioned in
// the world; looping background music comes from its own sources. The three sound flags
// live in the preferences store under "IsMusicOn", "IsSoundOn" and "IsVibration" (1/0,
// default 1). One instance, on the resident scene (SoundController::I()).
#include <unordered_map>
#include <vector>

#include "data/record/callbacks.h"
#include "data/store/record_store.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/core/singleton.h"
#include "shell/sound/sound_info.h"

namespace eng {
class Scene;
}

namespace Quorrel {

class SoundController : public eng::ComponentOf<SoundController>,
                        public Orvane::SingletonMono<SoundController> {
  public:
    static constexpr const char* kSingletonName = "SoundController";
    static constexpr const char* kMusicKey = "IsMusicOn";
    static constexpr const char* kSoundKey = "IsSoundOn";
    static constexpr const char* kVibrationKey = "IsVibration";
    static constexpr float kEffectVolume = 0.5f; // effects play at half their SoundInfo volume

    // store: where the flags are kept (null: they live for this run only).
    explicit SoundController(RecordStore* store = nullptr) : store_(store) {}

    // --- flags (restored from the store when the controller is created)
    static bool IsMusicOn() { return _isMusicOn; }
    static bool IsSoundOn() { return _isSoundOn; }
    static bool IsVibration() { return _isVibration; }
    // Store the flag and raise OnBgmVolumeChanged; turning music or sound off stops the
    // background music.
    static void SetIsMusicOn(bool on);
    static void SetIsSoundOn(bool on);
    static void SetIsVibration(bool on); // stores only
    static inline Callbacks OnBgmVolumeChanged;
    static inline float _bgmVolume = 1; // linear; nothing in the game reads it

    // --- effects
    // Plays the clip flat at Volume x 0.5 when sound is on.
    void PlaySoundEffect(const SoundInfo& sound);
    // The same, from a world position (metres) with that spatial blend (0 flat .. 1 positioned)
    // and pitch (1: as recorded).
    void PlaySoundEffect(const SoundInfo& sound, const eng::Vec3& position, float spatialBlend,
                         float pitch = 1);
    // Stops every pooled source holding the clip.
    void StopSoundEffect(const SoundInfo& sound);
    // One entry drawn uniformly; an empty list plays nothing.
    void PlayRandom(const std::vector<SoundInfo>& sounds);
    // Plays unless the same clip was started here less than delay seconds of game
    // (scaled) time ago.
    void PlaySoundOne(const SoundInfo& sound, float delay);

    // --- background music
    // Loops the clip on a music source (silent while music is off).
    void PlayBackgroundMusic(const SoundInfo& sound);
    void StopBackgroundMusic();
    eng::AudioSource* currentBackgroundSource() const { return _currentBackgroundSource.get(); }

    // --- state, readable for tests and the debug console
    std::vector<eng::Ref<eng::AudioSource>> _backgroundSource; // looping music sources
    eng::Ref<eng::AudioSource> _currentBackgroundSource;
    std::vector<eng::Ref<eng::AudioSource>> _audioSources; // the effect pool
    std::unordered_map<eng::ClipRef, double>
        playOneDict; // clip -> game time (s) PlaySoundOne last started it

  protected:
    void onCreate() override;

  private:
    static void StoreFlag(const char* key, bool on);
    eng::AudioSource* FreeEffectSource();
    eng::AudioSource* FreeBackgroundSource();
    eng::AudioGroup MusicGroup() const;
    eng::AudioGroup SfxGroup() const;

    static inline bool _isMusicOn = true;
    static inline bool _isSoundOn = true;
    static inline bool _isVibration = true;
    RecordStore* store_;
};

// Makes the "SoundController" object in scene; its sources are made as children when needed.
SoundController* BuildSoundController(eng::Scene& scene, RecordStore* store);

} // namespace Quorrel
