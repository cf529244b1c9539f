#include "gameplay/arena/weapon.h"

#include "gameplay/effects/random_sound.h"

namespace Quorrel::Arena {

void Weapon::PlayRandom(const std::vector<eng::ClipRef>& clips, bool overlap) {
    if (clips.empty()) return;
    if (!audioSource) audioSource = object()->get<eng::AudioSource>();
    if (eng::AudioSource* source = audioSource.get())
        PlayRandomClip(*source, clips, {minVolume, maxVolume, minPitch, maxPitch}, overlap);
}

} // namespace Quorrel::Arena
