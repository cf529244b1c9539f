/*
 * Plays one randomly varied sound per enabling, setting up and routing the source before play, and
 * stays silent when it has no clips or no source.
 */
#include "gameplay/effects/bullet_impact.h"

#include "engine/core/random.h"
#include "shell/sound/audio_manager.h"

namespace Quorrel {

void BulletImpact::onEnable() {
    if (sfx.empty()) return;
    if (!audioSource) audioSource = object()->get<eng::AudioSource>();
    eng::AudioSource* source = audioSource.get();
    if (!source) return;
    eng::Random& rng = eng::Random::global();
    source->volume = rng.range(minVolume, maxVolume);
    source->pitch = rng.range(minPitch, maxPitch);
    source->clip = sfx[static_cast<size_t>(rng.range(0, static_cast<int>(sfx.size())))];
    AudioManager::RouteToSfx(*source);
    source->play();
}

} // namespace Quorrel
