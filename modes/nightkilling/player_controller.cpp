// The night fighter's life: dressing at a new attempt, the puppet it lives in, blows and
// their sounds, its marks in the dark.
#include "modes/nightkilling/player_controller.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/ragdoll.h"
#include "engine/render/components.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/arena/health_bar.h"
#include "gameplay/character/ragdoll_puppet.h"
#include "modes/kit/mode_sounds.h"
#include "modes/nightkilling/blow.h"
#include "modes/nightkilling/game_controller.h"
#include "modes/nightkilling/hand_controller.h"

namespace NightKilling {

namespace {
constexpr int kHandMuscle = 11; // LowerArm_L: it reaches over the left hand
constexpr const char* kHoldState = "Hold_Melee";
constexpr const char* kEmptyState = "Empty";
} // namespace

GameController* PlayerController::Game() const {
    return GameController::I();
}

// False without an arena too, so a fighter outside one makes no hit or blow sounds.
bool PlayerController::Playing() const {
    const Quorrel::Arena::ArenaController* a = arena.get();
    return a && a->Playing();
}

// --- the puppet

eng::PuppetMaster* PlayerController::puppet() const {
    // Null when there is no character or its puppet is of another kind, so callers check before
    // use.
    const Quorrel::Character* c = character.get();
    const auto* link = c ? dynamic_cast<const Quorrel::RagdollPuppet*>(c->Puppet()) : nullptr;
    return link ? link->master() : nullptr;
}

eng::BehaviourPuppet* PlayerController::balanceBehaviour() const {
    const Quorrel::Character* c = character.get();
    const auto* link = c ? dynamic_cast<const Quorrel::RagdollPuppet*>(c->Puppet()) : nullptr;
    return link ? link->behaviour() : nullptr;
}

// Asks the behaviour for its own state, which is separate from the balance flag that Blance and
// LoseBlance set.
bool PlayerController::Balanced() const {
    const eng::BehaviourPuppet* b = balanceBehaviour();
    return b && b->state() == eng::BehaviourPuppet::State::Balanced;
}

eng::PropMuscle* PlayerController::propHolder() const {
    const eng::PuppetMaster* p = puppet();
    return p ? p->propMuscle() : nullptr;
}

// Null covers an empty hand as well as a missing puppet or prop muscle; HoldPose treats them
// alike.
eng::PuppetProp* PlayerController::currentProp() const {
    const eng::PropMuscle* m = propHolder();
    return m ? m->currentProp() : nullptr;
}

// --- life

void PlayerController::Init(eng::Joystick* stick, PlayerType type, const Quorrel::Arena::FighterLook& look) {
    // Whatever was held drops before the body is put back in place.
    if (eng::BehaviourPuppet* b = balanceBehaviour()) b->dropProps();
    if (HandController* h = hand_.get()) h->Release(false);
    Fighter::Init(stick, type, look);
    Blance();
    // Zero makes the first product in AutoAim zero, so the first turn of an attempt is not taken
    // for a reversal.
    lastTurn = 0;
    hitSoundUntil_ = -1;
    // The template's agent was built with the opponents' speed; here it takes this fighter's own.
    if (eng::NavAgentComponent* agent = pathAgent.get()) agent->setMaxSpeed(speed);
    DisableAIPathMoving();
    const bool isPlayer = type == PlayerType::Player;
    if (eng::SceneObject* ring = outline.get())
        if (auto* mesh = ring->get<eng::MeshRenderer>())
            mesh->material = isPlayer ? playerOutline : enemyOutline;
    if (eng::PointLight* light = playerLight.get()) light->setEnabled(isPlayer);
    if (eng::BehaviourPuppet* b = balanceBehaviour()) {
        b->resetPinWeightMlp();
        b->onCollisionImpulse.add(
            [self = eng::Ref<PlayerController>(this)](const eng::MuscleCollision& c, float impulse) {
                if (self) self->Hit(c, impulse);
            });
    }
    // The flag and the animation are reset together, so the next prop taken counts as a change and
    // HoldPose plays the holding state.
    holdingPose_ = false;
    if (Quorrel::Character* c = character.get()) c->PlayAnimName(kEmptyState, 1);
    if (isPlayer && grabLayer >= 0) AttachHand();
}

// The left hand grabs (the player's only): on the puppet's forearm muscle, made once.
void PlayerController::AttachHand() {
    if (hand_) return;
    eng::PuppetMaster* p = puppet();
    eng::Muscle* m = p ? p->muscle(kHandMuscle) : nullptr;
    eng::SceneObject* o = m ? m->object.get() : nullptr;
    // Without a puppet or that muscle the fighter goes on with no hand, and hand() stays null.
    if (!o) return;
    HandController* h = o->add<HandController>();
    h->puppet = p;
    h->grabLayer = grabLayer;
    hand_ = h;
}

void PlayerController::Toughen(float blowResistance, float knockOutDistance) {
    eng::BehaviourPuppet* b = balanceBehaviour();
    if (!b) return;
    b->def.collisionResistance = blowResistance;
    // Only the trunk and head get the new distance; the other muscle groups keep theirs.
    for (eng::MuscleGroup g : {eng::MuscleGroup::Hips, eng::MuscleGroup::Spine, eng::MuscleGroup::Head})
        b->def.groups[static_cast<int>(g)].knockOutDistance = knockOutDistance;
}

// A fighter already dead is left alone, so the base kill does not run twice for one life.
void PlayerController::Kill(const eng::Vec3& force) {
    if (!alive()) return;
    DisableAIPathMoving();
    Fighter::Kill(force);
}

void PlayerController::ZeroVelocity() {
    Quorrel::Character* c = character.get();
    if (eng::Rigidbody* rb = c ? c->charRigidbody.get() : nullptr) {
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
    }
}

void PlayerController::Blance() {
    ZeroVelocity();
    balance = true;
}

// With balance false, Moving sends no velocity and FollowAgent returns early, so the body is not
// driven while it is down. Drawing a new state drops the aim the fighter had before the fall.
void PlayerController::LoseBlance() {
    ZeroVelocity();
    balance = false;
    DisableAIPathMoving();
    SetRandomState();
}

// --- blows

void PlayerController::Hit(const eng::MuscleCollision& collision, float impulse) {
    // A blow is a new contact: a weapon resting on a fallen body deals nothing more.
    if (collision.isStay) return;
    const eng::Collision* contact = collision.collision;
    eng::Rigidbody* body = contact ? contact->rigidbody : nullptr;
    // What struck is the rigidbody's object, or the collider's own when it has no body, as a fixed
    // obstacle may. With neither, other stays null and the blow ends without damage.
    eng::SceneObject* other = body                           ? body->object()
                              : contact && contact->collider ? contact->collider->object()
                                                             : nullptr;
    // A kinematic body counts as not moving, the same as no body at all. A hit on the prop in the
    // hand is reported apart from one on the fighter's own muscles.
    const BlowOutcome blow = JudgeBlow({.impulse = impulse,
                                        .onHeldProp = collision.group == eng::MuscleGroup::Prop,
                                        .otherMoves = body && !body->isKinematic(),
                                        .otherIsWeapon = other && other->tag() == kWeaponTag});
    // This sound needs only a felt blow, so it can play for one that deals no damage. It is the
    // player's alone and waits for the last one: after a sound at 10 s, the next can start from
    // 10.35 s.
    if (blow.felt && playerType == PlayerType::Player &&
        static_cast<float>(engine().time().time) >= hitSoundUntil_)
        PlayHitSFX();
    if (blow.damage <= 0 || !other) return;
    // Played before GotDamage, because a deadly blow could end alive() and so go unheard.
    if (alive() && !invincibility() && Playing())
        if (Quorrel::kit::ModeSounds* s = sounds.get()) s->PlayAt("blow", Body()->position());
    // The direction passed on is the way the striking object faces, not one worked out from the
    // contact.
    GotDamage(blow.damage, other->forward());
}

void PlayerController::PlayHitSFX() {
    Quorrel::kit::ModeSounds* s = sounds.get();
    if (!Playing() || !s || hitEffectsSfx.empty()) return;
    eng::Random& rng = eng::Random::global();
    // The upper end of an integer range is left out, so three clips give an index from 0 to 2. The
    // empty list was turned away above.
    const std::string& clip =
        hitEffectsSfx[static_cast<size_t>(rng.range(0, static_cast<int>(hitEffectsSfx.size())))];
    const float volume = rng.range(kHitVolumeMin, 1.0f), pitch = rng.range(kHitPitchMin, 1.0f);
    s->Play(clip, pitch, volume);
    // Set only when a clip was really started; the early return leaves the old time in place.
    hitSoundUntil_ = static_cast<float>(engine().time().time) + kHitSoundLength;
}

// --- every step

void PlayerController::onFixedUpdate(float dt) {
    // The pool of light stays at ground height, taking only x and z from the body. Nothing here
    // asks whether the player is alive, so it stays with a fallen one too.
    if (playerType == PlayerType::Player)
        if (GameController* g = Game())
            if (eng::SceneObject* pool = g->fakeLight.get()) {
                const eng::Vec3 b = Body()->position();
                pool->setPosition({b.x, 0, b.z});
            }
    Fighter::onFixedUpdate(dt);
    // Checked after the base step, so a path switched on during the step in which an opponent dies
    // is off again by the end.
    if (!alive() && playerType == PlayerType::BOT) DisableAIPathMoving();
    HoldPose();
}

// The arms take the weapon-holding pose while the prop muscle holds something.
void PlayerController::HoldPose() {
    const bool holding = currentProp() != nullptr;
    // Acts only on a change, so the state is not played anew every step. A dead fighter keeps both
    // its pose and the flag until Init resets them.
    if (holding == holdingPose_ || !alive()) return;
    holdingPose_ = holding;
    if (Quorrel::Character* c = character.get()) c->PlayAnimName(holding ? kHoldState : kEmptyState, 1);
}

// AIProcessing calls this each time it runs, so setActive is reached only when the wanted state
// differs from the present one.
void PlayerController::ShowMarks(bool show) {
    if (Quorrel::Arena::HealthBar* bar = healthBar.get())
        if (bar->object()->activeSelf() != show) bar->object()->setActive(show);
    if (eng::SceneObject* ring = outline.get())
        if (ring->activeSelf() != show) ring->setActive(show);
}

} // namespace NightKilling
