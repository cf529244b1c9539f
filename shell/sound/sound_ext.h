#pragma once
// SoundExt: short calls on a SoundInfo through SoundController::I() (made when missing, like
// every scene singleton): play, play at most once per interval, stop, loop as background music.
#include "shell/sound/sound_info.h"

namespace Quorrel {

struct SoundExt {
    static void PlaySound(const SoundInfo& sound);
    // Skipped when this clip was started by PlaySoundOne less than delay seconds of game
    // time ago (rapid hits do not stack).
    static void PlaySoundOne(const SoundInfo& sound, float delay);
    static void StopSoundOne(const SoundInfo& sound);
    static void PlayMusicLoop(const SoundInfo& sound);
};

} // namespace Quorrel
