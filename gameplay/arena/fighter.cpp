/*
 * Prepares a fighter for a match and drives its fixed physics step. Init clears what the last
 * match left behind, then dresses and tags the avatar; until it has run, alive_ is false and no
 * movement step is taken. Each physics step places the bar and ring, then reads the ragdoll's
 * balance, then hands over to the step for playerType, or to Rest outside play. Balance comes
 * before movement because walking and aiming both read that flag.
 */
#include "gameplay/arena/fighter.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/ragdoll/ragdoll.h"
#include "engine/ui/joystick.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/arena/health_bar.h"
#include "gameplay/arena/weapon.h"
#include "gameplay/character/ragdoll_puppet.h"

namespace Quorrel::Arena {

eng::SceneObject* Fighter::Body() const {
    const Character* c = character.get();
    // Without an avatar the fighter's own object stands in, so callers use the result without a
    // null check.
    return c ? c->RigidbodyTransform() : object();
}

eng::Vec3 Fighter::MarkerPosition() const {
    const Character* c = character.get();
    const PuppetLink* puppet = c ? c->Puppet() : nullptr;
    if (!alive_ && puppet && puppet->muscleCount() > 0) return puppet->musclePosition(0);
    return Body()->position();
}

Fighter* Fighter::Of(const eng::Collider& collider) {
    const eng::SceneObject* o = collider.object();
    // A ragdoll's muscles live under their own root; the broadcaster knows whose they are.
    if (const auto* b = o->get<eng::MuscleCollisionBroadcaster>())
        if (const eng::PuppetMaster* puppet = b->puppet()) o = puppet->object();
    return o->getInParent<Fighter>();
}

bool Fighter::Playing() const {
    const ArenaController* a = arena.get();
    return a && a->Playing();
}

void Fighter::Init(eng::Joystick* stick, PlayerType type, const FighterLook& look) {
    // A blood pool routine still waiting from the last death would switch the pool on in the new
    // match, and a running fade would go on changing the arms' layer weight.
    stopAllRoutines();
    engine().tweens().kill(sequenceAnimWeight);
    sequenceAnimWeight = {};
    joystick = stick;
    playerType = type;
    alive_ = true;
    balance = true;
    moveForward = 1;
    curInvincibilityDuration = 0;
    Character* c = character.get();
    if (c) {
        c->isPlayer = type == PlayerType::Player;
        c->ResetAnimator();
        c->Init();
        c->SetNormalState();
    }
    // The wander target starts under the fighter's feet, so a Runner's first step finds it within
    // kArriveDistance and asks the arena for a real one.
    targetPosition = Body()->position();
    curHealth = health;
    if (HealthBar* bar = healthBar.get()) {
        bar->object()->setActive(true);
        bar->SetHealth(1, true);
        bar->SetNameTag(type == PlayerType::Player ? kPlayerTag : look.name);
        bar->ShowArrow(type == PlayerType::Player);
    }
    if (outline) outline->setActive(true);
    Dress(type, look);
    // On a new fighter nextState is 0, so a BOT chases for one step and then draws a state.
    if (type == PlayerType::BOT) botState = BotState::Attack; // its state timer carries on
    if (Weapon* w = weapon.get()) {
        w->Holster();
        w->timeCooldown = 0;
    }
    if (c) {
        // Layer 1 carries the arms' hold pose. Its weight goes back to 1 because the fade killed
        // above may have stopped partway.
        if (const Weapon* w = weapon.get(); w && !w->holdState.empty()) c->PlayAnimName(w->holdState, 1);
        c->SetWeightLayer(1, 1);
        if (type == PlayerType::Player || rules.ragdollBots) c->StartRun();
    }
    ResetBloodEffect();
    TagBody();
}

void Fighter::Dress(PlayerType type, const FighterLook& look) {
    Character* c = character.get();
    if (!c) return;
    // A skin in look is ignored for the player; other types without one keep the skin they have.
    if (type == PlayerType::Player)
        c->OnOutfitChanged(); // the player's own skin and outfit
    else if (look.skin)
        c->SetSkin(*look.skin);
    // Zero is a valid number; a negative one leaves the bib as it is.
    if (look.bibNumber >= 0) c->SetBibNumber(look.bibNumber);
}

void Fighter::TagBody() {
    Body()->setTag(bodyTag);
    const Character* c = character.get();
    // Only a RagdollPuppet gives access to the muscles; with another kind of puppet, or none, just
    // the body is tagged.
    const auto* link = c ? dynamic_cast<const RagdollPuppet*>(c->Puppet()) : nullptr;
    eng::PuppetMaster* puppet = link ? link->master() : nullptr;
    if (!puppet) return;
    for (eng::Muscle& m : puppet->muscles())
        if (eng::SceneObject* o = m.object.get()) o->setTag(bodyTag);
}

void Fighter::onFixedUpdate(float dt) {
    const eng::Vec3 b = MarkerPosition();
    if (HealthBar* bar = healthBar.get()) {
        const eng::Vec3& off = bar->healthOffset;
        // With the body at height 1 and an offset of 2.25, a fixed bar floats at 2.25 and a
        // following one at 3.25.
        bar->object()->setPosition(rules.barAtFixedHeight ? eng::Vec3(b.x + off.x, off.y, b.z + off.z)
                                                          : b + off);
    }
    // The ring keeps its own height, so it stays on the ground when the body rises or falls.
    if (eng::SceneObject* ring = outline.get()) ring->setPosition({b.x, ring->position().y, b.z});
    if (alive_) FollowBalance();
    if (Playing()) {
        if (alive_) switch (playerType) {
            case PlayerType::Player:
                if (const eng::Joystick* stick = joystick.get())
                    PlayerStep({stick->horizontal(), 0, stick->vertical()});
                break;
            case PlayerType::BOT:
                BotStep(dt);
                break;
            case PlayerType::Runner:
                Wander(dt);
                break;
            }
    } else {
        Rest();
    }
    curInvincibilityDuration -= dt;
}

void Fighter::PlayerStep(const eng::Vec3& stick) {
    // Moving takes the raw stick, so a half tilt walks at half pace, while AutoAim needs only a
    // direction. Moving goes first because AutoAim reads the moveForward it sets. Normalizing a
    // zero stick would give NaN, so zero is passed on and means standing.
    Moving(stick);
    AutoAim(glm::length(stick) > 1e-6f ? glm::normalize(stick) : eng::Vec3(0));
}

void Fighter::BotStep(float dt) {
    AIProcessing(dt);
}

void Fighter::Rest() {
    SetMoveFloats(0);
}

void Fighter::FollowBalance() {
    const Character* c = character.get();
    const PuppetLink* p = c ? c->Puppet() : nullptr;
    if (!p) return;
    const bool balanced = p->balanceState() == BalanceState::Balanced;
    // Blance and LoseBlance run only on a change, not on each step. Init sets balance to true, so
    // a figure that starts a match off balance gets LoseBlance on its first step.
    if (balanced == balance) return;
    if (balanced)
        Blance();
    else
        LoseBlance();
}

void Fighter::SetMoveFloats(float value) {
    if (Character* c = character.get()) {
        c->SetAnimFloat(speedKey, value);
        // At speed 10 and a multiplier of 0.1 a full walk gives 1, and walking backwards gives -1.
        c->SetAnimFloat(animSpeedKey, animSpeedKeyMultiply * value);
    }
}

} // namespace Quorrel::Arena
