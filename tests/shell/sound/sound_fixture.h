#pragma once
// A headless engine with audio on the null device and the resident scene's two sound
// objects: the music manager (test clips that show their position or level in the output)
// and the sound player over an in-memory store.
#include <memory>

#include "data/store/memory_store.h"
#include "engine/audio/audio_fixture.h"
#include "engine/core/tween.h"
#include "shell/sound/audio_manager.h"
#include "shell/sound/sound_controller.h"

namespace soundtest {

using namespace audiotest;
using namespace Quorrel;

inline constexpr float kMusicLevel = 0.5f;

// Clips under the names the music manager asks for: a steady music bed (its level in the
// output follows its volume), a steady clock, and a countdown ramp 13 s long (its output
// sample tells the playback position).
inline AudioClips TestClips() {
    AudioClips clips;
    clips.add(constantClip(10, kMusicLevel, "music_loop"));
    clips.add(constantClip(1, 0.25f, "clock_tick"));
    auto ramp = rampClip(13);
    clips.add(AudioClip::mono("time_countdown", {ramp->samples().begin(), ramp->samples().end()}));
    return clips;
}

struct SoundFixture : AudioFixture {
    AudioClips clips = TestClips();
    MemoryStore store;
    AudioManager* manager = nullptr;
    SoundController* controller = nullptr;

    void SetUp() override {
        AudioFixture::SetUp();
        manager = BuildAudioManager(*scene, {}, clips);
        controller = BuildSoundController(*scene, &store);
        manager->Init();
    }
    AudioSource& music() { return *manager->mainMusicAudioSource; }
    AudioSource& clock() { return *manager->clockAudioSource; }
    AudioSource& countdown() { return *manager->timeCountdownAudioSource; }
    // Frames until `seconds` of real time have passed (whole frames).
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
};

} // namespace soundtest
