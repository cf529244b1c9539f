#pragma once
// The candy mode's sounds: its music, the clock warning, crumbles and cracks. Plays straight
// through the engine's audio (sources on this object) until the shell's sound player takes
// these calls over; every play is also counted by clip, so runs without an audio device
// (headless tests) can tell what was heard.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

class DalgonaCandy_GameSound : public eng::ComponentOf<DalgonaCandy_GameSound> {
  public:
    struct Entry {
        std::string clip; // a name in the clip registry
        float volume = 1; // linear
        float pitch = 1;
    };

    static DalgonaCandy_GameSound* I() { return instance_.get(); }

    Entry music{"music_loop", 0.5f};
    Entry cooldownSoundFx{"countdown_beep", 0.9f};
    std::vector<Entry> hitSound{{"crumble", 0.6f, 1.0f}, {"crumble", 0.6f, 0.85f}, {"crumble", 0.6f, 1.2f}};
    std::vector<Entry> breakSound{{"crack_1", 1.0f}, {"crack_2", 1.0f}, {"crack_3", 1.0f}};

    // Where the shell's own music is paused when the mode's music starts; the sound module
    // sets it. Unset, the shell's music is left alone.
    static inline std::function<void()> pauseShellMusic;

    void Play(const Entry& sound);
    // Skipped when the same clip started here less than delay seconds (game time) ago.
    void PlaySoundOne(const Entry& sound, float delay);
    void PlayMusic();
    void StopMusic();

    int PlayCount(const std::string& clip) const;
    const std::map<std::string, int>& plays() const { return plays_; }

  protected:
    void onCreate() override;
    void onEnable() override { instance_ = this; }

  private:
    eng::AudioSource* nextEffectSource();

    static inline eng::Ref<DalgonaCandy_GameSound> instance_;
    eng::Ref<eng::AudioSource> music_;
    std::vector<eng::Ref<eng::AudioSource>> effects_;
    size_t nextEffect_ = 0;
    std::map<std::string, int> plays_;
    std::map<std::string, double> lastPlayed_; // clip -> game time of its last PlaySoundOne
};
