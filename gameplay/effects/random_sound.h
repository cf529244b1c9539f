#pragma once
// One of a list of clips, chosen uniformly, at a random volume and pitch, on the effects
// group: the way weapons and impacts vary their sounds.
#include <vector>

#include "engine/audio/audio_source.h"

namespace Quorrel {

struct SoundSpread {
    float minVolume = 0.8f, maxVolume = 1;
    float minPitch = 0.9f, maxPitch = 1.1f;
};

// overlap: a one-shot over whatever plays; otherwise the source's clip restarts. Nothing
// when clips is empty.
void PlayRandomClip(eng::AudioSource& source, const std::vector<eng::ClipRef>& clips,
                    const SoundSpread& spread, bool overlap);

} // namespace Quorrel
