#pragma once
// The game's sound set, synthesized from small recipes at start (no files, nothing
// cached): music, clock, countdown voice, shots, impacts, crowd and UI sounds. Every clip
// is deterministic, and no clip peaks above the gunshot.
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Quorrel {

// Seconds of the spoken countdown before the timer's zero: "time_countdown" played from
// kCountdownLead - timeLeft stays in step with the clock. Its final beep starts at zero.
inline constexpr float kCountdownLead = 12.3f;

// Names of every clip AddSoundSet registers.
const std::vector<std::string_view>& SoundSetNames();

// Synthesizes the set and registers each clip in clips.
void AddSoundSet(eng::AudioClips& clips);

namespace soundset {
// Recipes, one clip each (split by topic over sound_set_*.cpp).
eng::ClipRef musicLoop();
eng::ClipRef clockTick();
eng::ClipRef countdownBeep();
eng::ClipRef countdownFinal();
eng::ClipRef timeCountdown();
eng::ClipRef turnWarning();
void addEffects(eng::AudioClips& clips);
} // namespace soundset

} // namespace Quorrel
