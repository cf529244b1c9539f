#pragma once
// The game's sound set, synthesized from small recipes (no sound files): music, clock,
// countdown voice, shots, impacts, crowd and UI sounds. Every clip is deterministic, and
// no clip peaks above the gunshot; a run after the first reads them from the bake cache.
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Quorrel {

// Seconds of the spoken countdown before the timer's zero: "time_countdown" played from
// kCountdownLead - timeLeft stays in step with the clock. Its final beep starts at zero.
inline constexpr float kCountdownLead = 12.3f;

// Names of every clip AddSoundSet registers.
const std::vector<std::string_view>& SoundSetNames();

// The set's clips: from the bake cache, else synthesized (and kept there). Any thread.
std::vector<eng::ClipRef> SoundSet();
// Registers each clip of the set in clips.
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
