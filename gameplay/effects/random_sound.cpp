/*
 * Readies an audio source with random settings and starts one clip on it; with an empty list the
 * source stays untouched.
 */
#include "gameplay/effects/random_sound.h"

#include "engine/core/random.h"
#include "shell/sound/audio_manager.h"

namespace Quorrel {

void PlayRandomClip(eng::AudioSource& source, const std::vector<eng::ClipRef>& clips,
                    const SoundSpread& spread, bool overlap) {
    if (clips.empty()) return;
    eng::Random& rng = eng::Random::global();
    source.volume = rng.range(spread.minVolume, spread.maxVolume);
    source.pitch = rng.range(spread.minPitch, spread.maxPitch);
    // Relies on the integer range leaving out its upper bound: three clips give index 0, 1 or 2.
    const eng::ClipRef& clip = clips[static_cast<size_t>(rng.range(0, static_cast<int>(clips.size())))];
    AudioManager::RouteToSfx(source);
    if (overlap) {
        source.playOneShot(clip);
    } else {
        source.clip = clip;
        source.play();
    }
}

} // namespace Quorrel
