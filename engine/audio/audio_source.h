#pragma once
// AudioSource: a scene object's voice in the mixer. Its authored values are read again
// every frame, so changing volume, pitch or the group takes effect on the next mix;
// commands (play, stop, time) take effect at once.
//
// play(): resumes a paused source where it was; restarts a playing one from the start;
// otherwise plays from time() (0, or where setTime put it). A source whose clip ends
// stops, and time() returns to 0. isPlaying() is true while the clip or a one-shot plays,
// also during the global pause, and false once the source itself is paused.
// Disabling the source stops it; with playOnAwake it plays again when enabled.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"

namespace eng {

class AudioSource : public ComponentOf<AudioSource> {
  public:
    ClipRef clip;
    float volume = 1; // linear, 0..1
    float pitch = 1;  // playback rate, 0..4: 2 is twice as fast and an octave up
    bool loop = false;
    bool mute = false; // silent, still advancing
    bool playOnAwake = false;
    bool ignoreListenerPause = false; // plays through the global pause (UI sounds)
    AudioGroup outputGroup;           // null: Master
    float spatialBlend = 0;           // 0 flat (2D), 1 positioned (3D)
    float minDistance = 1;            // m, full volume within
    float maxDistance = 500;          // m, no further drop beyond

    void play();
    // Plays clip once over whatever plays, at volume * volumeScale; stop() ends it too.
    void playOneShot(const ClipRef& oneShot, float volumeScale = 1);
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const;
    bool isPaused() const;
    float time() const; // s, playback position of clip
    void setTime(float seconds);

    // Pushes the authored values to the voice (the audio system does this every frame).
    void syncVoice();

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    // A clone gets a voice of its own, so the handle is not copied.
    struct Owned {
        AudioVoice voice;
        Ref<AudioSystem> system;
        Owned() = default;
        Owned(const Owned&) {}
        Owned& operator=(const Owned&) { return *this; }
    };
    AudioMixer* mixer() const;
    // The mixer with this source's voice acquired and up to date, or null.
    AudioMixer* ready();

    Owned owned_;
};

} // namespace eng
