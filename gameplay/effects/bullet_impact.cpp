#include "gameplay/effects/bullet_impact.h"

#include "gameplay/effects/random_sound.h"

namespace Quorrel {

void BulletImpact::onEnable() {
    if (sfx.empty()) return;
    if (!audioSource) audioSource = object()->get<eng::AudioSource>();
    if (eng::AudioSource* source = audioSource.get())
        PlayRandomClip(*source, sfx, {minVolume, maxVolume, minPitch, maxPitch}, false);
}

} // namespace Quorrel
