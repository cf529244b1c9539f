/*
 * Plays a weapon's sounds by climbing from the weapon to its fighter, the arena and the arena's
 * mode, which owns the playback. If a link is absent, as on a weapon nobody holds, the sound is
 * skipped.
 */
#include "gameplay/arena/weapon.h"

#include "engine/core/random.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/arena/fighter.h"

namespace Quorrel::Arena {

void Weapon::PlayRandom(const std::string& sound) {
    if (sound.empty()) return;
    const Fighter* owner = object()->getInParent<Fighter>();
    const ArenaController* arena = owner ? owner->arena.get() : nullptr;
    ArenaMode* mode = arena ? arena->mode() : nullptr;
    if (!mode) return;
    eng::Random& rng = eng::Random::global();
    const float volume = rng.range(minVolume, maxVolume);
    const float pitch = rng.range(minPitch, maxPitch);
    mode->ArenaSound(sound, object()->position(), pitch, volume);
}

} // namespace Quorrel::Arena
