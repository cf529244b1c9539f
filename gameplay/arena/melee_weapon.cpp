/*
 * Turns a use into a timed attack volume and turns contacts with that volume into damage. Use
 * finds the owner's character and Shoot starts the swing and the cooldown; from then on hits
 * arrive through the area's trigger event, which calls TriggerEnter only while this component is
 * enabled.
 */
#include "gameplay/arena/melee_weapon.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "gameplay/arena/fighter.h"
#include "gameplay/character/character.h"

namespace Quorrel::Arena {

void MeleeWeapon::onEnable() {
    // The callback captures this, so onDisable has to remove it by the stored id.
    if (AttackArea* area = attackArea.get())
        listener_ = area->onTriggerEntered.add([this](eng::Collider& other) { TriggerEnter(other); });
}

void MeleeWeapon::onDisable() {
    if (AttackArea* area = attackArea.get()) area->onTriggerEntered.remove(listener_);
    listener_ = 0;
}

bool MeleeWeapon::attacking() const {
    const AttackArea* area = attackArea.get();
    return area && area->isActiveAndEnabled();
}

// Only the volume is switched off; the cooldown keeps running.
void MeleeWeapon::Holster() {
    if (AttackArea* area = attackArea.get()) area->object()->setActive(false);
}

bool MeleeWeapon::Use(Fighter& owner, const eng::Vec3& /*aimPosition*/) {
    Character* c = owner.character.get();
    // Without a character the use is refused and no cooldown is spent.
    return c && Shoot(*c);
}

bool MeleeWeapon::Shoot(Character& character) {
    if (timeCooldown > 0) return false;
    // Length of the swing when there is no variant to supply one.
    float duration = 0.5f;
    if (!effectHits.empty()) {
        const int pick = eng::Random::global().range(0, static_cast<int>(effectHits.size()));
        const EffectHit& swing = effectHits[static_cast<size_t>(pick)];
        character.PlayAnimName(swing.animationName, 0);
        swing.Play();
        duration = swing.attackDuration;
    } else {
        eng::log::warn("melee weapon '{}' has no swing variant; it swings without one", object()->name());
    }
    timeCooldown = timeBetweenUses;
    if (eng::ParticleSystem* fx = muzzle.get()) fx->play();
    if (AttackArea* area = attackArea.get()) {
        // Set before the volume is switched on, so that it starts with this swing's length.
        area->activeDuration = duration;
        area->object()->setActive(true);
    }
    PlaySFX();
    return true;
}

void MeleeWeapon::TriggerEnter(eng::Collider& other) {
    if (!other.object()->compareTag(enemyTag)) return;
    Fighter* target = Fighter::Of(other);
    // These tests come before any sound, so a contact with an invincible or wrong-type fighter is
    // silent as well as harmless.
    if (!target || target->playerType != enemyType || target->invincibility()) return;
    if (doubleHitSoundOnBots && target->playerType == PlayerType::BOT) PlayHitSFX();
    const eng::Vec3 forward = attackArea ? attackArea->object()->forward() : object()->forward();
    target->GotDamage(damage, forward * kHitForce);
    PlayHitSFX();
}

} // namespace Quorrel::Arena
