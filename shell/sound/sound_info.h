#pragma once
// SoundInfo: what the sound player plays, a clip with its volume. A null clip plays nothing.
#include "engine/audio/audio_clip.h"

namespace Quorrel {

struct SoundInfo {
    eng::ClipRef Clip;
    float Volume = 1; // linear, 0..1
};

} // namespace Quorrel
