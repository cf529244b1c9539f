// The fighter's damage, death and blood, and its win pose.
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "gameplay/arena/aim_math.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/arena/fighter.h"
#include "gameplay/arena/health_bar.h"
#include "gameplay/arena/weapon.h"
#include "gameplay/effects/impact.h"

namespace Quorrel::Arena {

void Fighter::GotDamage(float damage, const eng::Vec3& force) {
    // Without guardedDamage a hit counts even during the invincible time; the alive_ tests below
    // keep a dead fighter from bleeding or dying again.
    if (rules.guardedDamage && (invincibility() || !Playing() || !alive_)) return;
    curHealth -= damage;
    curInvincibilityDuration = invincibilityDuration;
    // A hit of 4 on a health of 10 leaves the bar at 0.6. A health of zero shows an empty bar
    // instead of dividing by zero.
    if (HealthBar* bar = healthBar.get()) bar->SetHealth(health > 0 ? curHealth / health : 0, rules.barJumps);
    if (botState == BotState::Idle) SetRandomState(); // a hit wakes a standing opponent
    Character* c = character.get();
    if (alive_ && rules.bleedsOnHit && c) SpawnHitEffect(c->GetRandomBodyPart());
    if (curHealth <= 0 && alive_) Kill(SafeNormalize(force));
}

void Fighter::Kill(const eng::Vec3& force) {
    if (!alive_) return;
    if (rules.hidesBarOnDeath) {
        if (healthBar) healthBar->object()->setActive(false);
        if (outline) outline->setActive(false);
    }
    // Cleared before the arena is told, so code called from there sees a dead fighter and a second
    // Kill returns at once.
    alive_ = false;
    curHealth = 0;
    // The killing hit may have taken the share below zero; this sets it to exactly empty, sliding
    // even when barJumps is set.
    if (healthBar && !rules.hidesBarOnDeath) healthBar->SetHealth(0, false);
    // During play the fixed step no longer drives a dead fighter, so the walk animation has to be
    // stopped here.
    SetMoveFloats(0);
    if (Weapon* w = weapon.get()) w->Holster(); // a corpse strikes nobody
    // The blow that kills lands: the world holds for a few frames and the view jolts.
    Impact::HitStop(engine());
    Impact::Shake(engine(), {.strength = 0.7f});
    // The arena hears of the death before the avatar is checked, so a fighter without a figure
    // still counts.
    if (ArenaController* a = arena.get()) {
        if (playerType == PlayerType::Player) {
            if (rules.reportsPlayerDeath) a->LoseGame();
        } else {
            a->KillEnemy(*this);
        }
    }
    Character* c = character.get();
    if (!c) return;
    SpawnHitEffect(c->GetRandomBodyPart());
    SpawnDeadEffect(c->GetRandomBodyPart(), force);
    c->DeadEffect(force);
}

void Fighter::SpawnHitEffect(eng::SceneObject* attach) {
    eng::ParticleSystem* fx = hitBlood.get();
    if (!fx)
        if (ArenaController* a = arena.get()) fx = a->GetHitBlood();
    if (!fx || !attach) return;
    eng::SceneObject* o = fx->object();
    const eng::Vec3 at = attach->position();
    // Only x and z follow the body part; the effect keeps its own height.
    o->setPosition({at.x, o->position().y, at.z});
    o->setActive(true);
    fx->play();
}

void Fighter::SpawnDeadEffect(eng::SceneObject* attach, const eng::Vec3& /*direction*/) {
    if (!deadBlood) return;
    // The pool grows on being switched on, so one still showing is switched off first.
    deadBlood->setActive(false);
    startRoutine(DeadBloodRoutine(attach ? attach : Body()));
}

// The pool spreads once the body has landed (its BloodPool grows it when switched on).
eng::Routine Fighter::DeadBloodRoutine(eng::Ref<eng::SceneObject> attach) {
    // Pool and body part are held by reference and checked after the wait, as either may be gone
    // by then. The position is also read then, so the pool appears where the body has come to
    // rest.
    co_await eng::wait::seconds(kPoolDelay);
    eng::SceneObject* pool = deadBlood.get();
    if (!pool) co_return;
    const eng::Vec3 at = attach ? attach->position() : Body()->position();
    pool->setPosition({at.x, pool->position().y, at.z});
    pool->setActive(true);
}

void Fighter::ResetBloodEffect() {
    if (deadBlood) deadBlood->setActive(false);
    // Only the fighter's own spray is switched off; one borrowed from the arena is not touched.
    if (hitBlood) hitBlood->object()->setActive(false);
}

void Fighter::WinAction() {
    Character* c = character.get();
    if (!c) return;
    if (!animWins.empty()) {
        // The upper bound is excluded: three names give 0, 1 or 2.
        const int pick = eng::Random::global().range(0, static_cast<int>(animWins.size()));
        const std::string& name = animWins[static_cast<size_t>(pick)];
        c->PlayAnimName(name);
        // Played on the arms' layer too, where the hold pose would otherwise cover the win pose.
        c->PlayAnimName(name, 1);
    }
    if (playerType == PlayerType::Player) c->Congra();
}

} // namespace Quorrel::Arena
