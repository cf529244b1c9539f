#pragma once
// AudioManager: the shell's three fixed tracks (the main music, the ticking clock of timed
// modes, the countdown voice of a timer's last seconds) and the two mixer parameters behind
// the music and sound-effect settings. One instance, on the resident scene (AudioManager::I()).
//
// Fades are tweens on scaled time, so the pause and the tutorial freeze (time scale 0)
// hold them; playback itself runs on real time and is held by PauseAll.
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "framework/core/singleton.h"
#include "shell/sound/sound_set.h"

class UserData;

namespace eng {
class Scene;
}

namespace Quorrel {

// Authored values of the AudioManager object (BuildAudioManager).
struct AudioManagerDef {
    std::string mainMusicClip = "music_loop";
    std::string clockClip = "clock_tick";
    std::string timeCountdownClip = "time_countdown";
    float mainMusicVolume = 0.6f;     // linear
    float clockVolume = 0.5f;         // linear
    float timeCountdownVolume = 1.0f; // linear
};

class AudioManager : public eng::ComponentOf<AudioManager>, public Orvane::SingletonMono<AudioManager> {
  public:
    static constexpr const char* kSingletonName = "AudioManager";
    static constexpr const char* kMusicGroupName = "Music";
    static constexpr const char* kSfxGroupName = "SFX";
    static constexpr const char* kMusicParameter = "MusicVol";
    static constexpr const char* kSfxParameter = "SFXVol";
    static constexpr float kOnDb = 0;                          // dB
    static constexpr float kOffDb = eng::kSilentDb;            // dB, -80
    static constexpr float kCountdownSeconds = kCountdownLead; // s the countdown clip speaks before zero
    static constexpr float kResetMinPlayed = 3;                // s of music before a reset restarts it
    static constexpr float kResetFadeOut = 0.5f;               // s
    static constexpr float kResetFadeIn = 1;                   // s
    static constexpr float kClockFade = 0.5f;                  // s

    // --- authored
    eng::Ref<eng::AudioSource> mainMusicAudioSource;
    eng::Ref<eng::AudioSource> clockAudioSource;
    eng::Ref<eng::AudioSource> timeCountdownAudioSource;
    // --- found or made at creation in the engine's mixer
    eng::AudioMixer* audioMixer() const; // null without an audio system
    eng::AudioGroup musicGroup;          // the main music and the sound player's music
    eng::AudioGroup sfxGroup;            // the clock, the countdown and every effect
    // --- read by Init
    float initmainMusicVolume = 1; // linear
    float initClockVolume = 1;     // linear
    // The player record whose musicTrack / sfxTrack Init applies; null: both on.
    const UserData* userData = nullptr;

    // Start-up: remembers the authored volumes, then applies the player's settings.
    void Init();
    // "MusicVol" / "SFXVol" to 0 dB when on, -80 dB when off. Sources keep playing.
    void SetMusic(bool on);
    void SetSFX(bool on);

    void PauseMusic();              // pauses the main music
    void PauseMusic(float fadeOut); // fades it to silence over fadeOut s; it keeps playing
    void ResumeMusic();             // authored volume at once, and play
    void ResumeMusic(float fadeIn); // fades back to the authored volume over fadeIn s
    // After a scene load and on restart: music that has played 3 s or more fades out,
    // starts again from 0 and fades back in.
    void ResetMusic();

    void PlayClockSFX(bool fade);
    void StopClockSFX(bool fade);

    // Every frame of a timed mode (through the clock with sound): starts the countdown
    // voice once timeLeft is 12.3 s or less, at the point matching timeLeft.
    void PlayTimeCountdownSFX(float timeLeft);
    void PauseTimeCountdownSFX();  // on a loss
    void ResumeTimeCountdownSFX(); // after a revive: goes on from where it was paused
    void StopTimeCountdownSFX();   // on a win, each load and restart

    // The pause popup and the tutorial freeze: every sound holds where it is.
    void PauseAll();
    void UnpauseAll();
    bool IsAllPaused() const;

    // Puts a source authored without a group on the live manager's effects group, so the
    // sound setting silences it like every other effect (the avatars' screams, impacts).
    static void RouteToSfx(eng::AudioSource& source);

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    // Kills the source's fades and moves its volume to `to` over seconds (at once for 0).
    void FadeVolume(eng::AudioSource& source, float to, float seconds, std::function<void()> then = nullptr);
    void KillFades(eng::AudioSource& source);

    eng::Ref<eng::AudioSystem> system_;
};

// Makes the "AudioManager" object in scene, with its three sources as children ("MainMusic"
// plays on awake and loops, "Clock" loops, "TimeCountdown" plays once), clips from clips.
// A missing clip is logged; that track stays silent (an empty name: silent, no log).
AudioManager* BuildAudioManager(eng::Scene& scene, const AudioManagerDef& def = {},
                                const eng::AudioClips& clips = eng::AudioClips::global());

} // namespace Quorrel
