/*
 * Runs a contestant from the avatar's root object, passing each request to the puppet, rigidbody,
 * animator, audio source or dressing routines. Spawn clones the registered template, Init or
 * Respawn puts the puppet in kinematic mode at a pose, and StartRun switches it to active. Physics
 * and animation act on the figure below the root, reached through charRigidbody or a search for
 * the animator. Most calls quietly do nothing when the component they need is absent.
 */
#include "gameplay/character/character.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/world_label.h"
#include "gameplay/avatar/avatar_figure.h"
#include "gameplay/avatar/skin_dressing.h"
#include "shell/mode/mode_services.h"
#include "shell/mode/shell_events.h"
#include "shell/sound/audio_manager.h"

namespace Quorrel {

namespace {
constexpr float kAnimStart = 0.1f; // normalised time the helpers start states at
constexpr int kHitMuscleA = 7;     // the two muscles Hit strikes
constexpr int kHitMuscleB = 11;
constexpr float kHitUnpin = 2;
constexpr float kDeathUnpin = 10;
constexpr float kDeathForce = 800;
constexpr float kMovingSpeed = 0.3f; // m/s on any axis counts as moving
constexpr int kMissionShooterSkinFrom = 13, kMissionShooterSkinTo = 20;

// Gives null both for an empty reference and for a component that is not a PuppetLink, so callers
// test the result.
PuppetLink* asLink(const eng::Ref<eng::Component>& c) {
    return dynamic_cast<PuppetLink*>(c.get());
}
} // namespace

Character* Character::Spawn(eng::Scene& scene, const eng::Vec3& position, const eng::Quat& rotation,
                            eng::SceneObject* parent) {
    // The template must have been registered by registerCharacterTemplates beforehand; otherwise
    // Spawn returns null.
    const eng::SceneObject* tmpl = eng::Resources::global().loadTemplate(kTemplate);
    if (!tmpl) return nullptr;
    eng::SceneObject* o = scene.instantiate(*tmpl, position, rotation, parent);
    return o->get<Character>();
}

void Character::onEnable() {
    // The listener captures this, so onDisable has to remove it with the stored handle before the
    // character goes away.
    outfitListener_ = ShellEvents::onOutfitChanged.add([this] { OnOutfitChanged(); });
}

void Character::onDisable() {
    ShellEvents::onOutfitChanged.remove(outfitListener_);
    outfitListener_ = 0;
}

// --- dressing

void Character::OnOutfitChanged() {
    // Only the player's character picks its skin from the shell; any other is dressed again in the
    // skin it already holds.
    if (isPlayer) {
        // The mission shooter dresses the Classic skin in the hunter's gear.
        if (Shell().PlayerSkinId() == kMissionShooterSkinFrom &&
            Shell().CurrentMode() == ModeName::MissionShooter)
            skinConfig = Shell().GetSkin(kMissionShooterSkinTo);
        else
            skinConfig = Shell().GetPlayerSkin();
    }
    SetSkin(skinConfig);
}

void Character::SetSkin(const Data::SkinConfig& config) {
    // OnOutfitChanged passes skinConfig itself, so config may refer to this very member; do not
    // clear it before the copy. The new skin is kept even if dressing fails.
    skinConfig = config;
    SkinDressing::ChangeSkin(*object(), config, Shell().PlayerOutfit());
}

// --- life

PuppetLink* Character::Puppet() const {
    return asLink(puppet);
}

// Resets the character where it stands, then drops the collision listeners left on the balance
// behaviour. An already assigned hitReaction is kept.
void Character::Init() {
    if (!hitReaction) hitReaction = object()->get<HitReaction>();
    const eng::SceneObject* root = object();
    Respawn(root->position(), root->rotation());
    if (PuppetLink* b = asLink(balanceBehaviour)) b->clearCollisionImpulseListeners();
}

void Character::Respawn(const eng::Vec3& position, const eng::Quat& rotation) {
    SetNormalState();
    if (PuppetLink* p = Puppet()) {
        p->setMode(PuppetMode::Kinematic);
        p->teleport(position, rotation);
    }
    PlayAnimName("Idle", 0);
}

// Unlike Respawn, ends with the puppet disabled instead of kinematic and leaves the animator's
// current state alone.
void Character::RespawnWithoutAnim(const eng::Vec3& position, const eng::Quat& rotation) {
    SetNormalState();
    if (PuppetLink* p = Puppet()) {
        p->setMode(PuppetMode::Disabled);
        p->teleport(position, rotation);
    }
}

void Character::SetNormalState() {
    if (PuppetLink* p = Puppet()) {
        p->setState(PuppetState::Alive);
        p->setMode(PuppetMode::Kinematic);
    }
}

void Character::StartRun() {
    if (PuppetLink* p = Puppet()) p->setMode(PuppetMode::Active);
}

void Character::SetKinematic() {
    if (PuppetLink* p = Puppet()) p->setMode(PuppetMode::Kinematic);
}

void Character::HitMuscle(PuppetLink& link, int muscle, float unpin, const eng::Vec3& force) {
    // Only the upper bound is checked, so muscle must not be negative. On a puppet with 8 muscles,
    // Hit strikes 7 and merely logs 11.
    if (muscle >= link.muscleCount()) {
        eng::log::warn("avatar '{}': its puppet has no muscle {} ({} muscles)", object()->name(), muscle,
                       link.muscleCount());
        return;
    }
    link.hitMuscle(muscle, unpin, force, link.musclePosition(muscle));
}

void Character::Hit(const eng::Vec3& force) {
    PuppetLink* p = Puppet();
    if (!p) return;
    HitMuscle(*p, kHitMuscleA, kHitUnpin, force);
    HitMuscle(*p, kHitMuscleB, kHitUnpin, force);
}

void Character::DeadEffect(const eng::Vec3& direction) {
    // Comes before the puppet check, so a character without one still screams.
    Screaming();
    PuppetLink* p = Puppet();
    if (!p) return;
    p->kill();
    for (int i = 0; i < p->muscleCount(); ++i) {
        // Clearing the velocities first makes each muscle's push start from rest. The force scales
        // with the length of direction: a unit vector gives 800, one of length 0.5 gives 400.
        p->clearMuscleVelocities(i);
        p->hitMuscle(i, kDeathUnpin, direction * kDeathForce, p->musclePosition(i));
    }
}

// --- sounds

void Character::PlaySound(const std::vector<eng::ClipRef>& clips) {
    eng::AudioSource* source = audioSource.get();
    if (!source) return;
    source->volume = eng::Random::global().range(0.5f, 1.0f);
    if (clips.empty()) return;
    AudioManager::RouteToSfx(*source);
    // The pick is used as an index, so the integer range has to exclude its upper end: three clips
    // need 0, 1 or 2.
    const int pick = eng::Random::global().range(0, static_cast<int>(clips.size()));
    source->playOneShot(clips[static_cast<size_t>(pick)]);
}

void Character::Screaming() {
    PlaySound(sfx);
}
void Character::Congra() {
    PlaySound(congraSfx);
}

// --- animation

eng::SceneObject* Character::figure() const {
    // Prefers the physics body's object, then the animator's, and falls back to the root, so the
    // result is not null.
    if (charRigidbody) return charRigidbody->object();
    auto* a = object()->getInChildren<eng::Animator>(true);
    return a ? a->object() : object();
}

eng::Animator* Character::animator() const {
    return object()->getInChildren<eng::Animator>(true);
}

void Character::PlayAnimName(std::string_view name) {
    PlayAnimName(name, 0);
}

void Character::PlayAnimName(std::string_view name, int layer) {
    if (eng::Animator* a = animator()) a->play(name, layer, kAnimStart);
}

void Character::PlayAnimNameFromStart(std::string_view name) {
    if (eng::Animator* a = animator()) a->play(name, 0);
}

void Character::PlayAnimNameRandomTime(std::string_view name, float startTime, float crossTime) {
    eng::Animator* a = animator();
    if (!a) return;
    // A positive crossTime selects a cross-fade, and startTime is then ignored; startTime counts
    // only for a direct play.
    if (crossTime > 0)
        a->crossFade(name, crossTime, -1);
    else
        a->play(name, 0, startTime);
}

void Character::SetWeightLayer(int layerIndex, float weight) {
    if (eng::Animator* a = animator()) a->setLayerWeight(layerIndex, weight);
}

void Character::SetAnimFloat(std::string_view animKey, float value) {
    if (eng::Animator* a = animator()) a->setFloat(animKey, value);
}

void Character::SetPauseAnim(bool pause) {
    // Resuming sets the speed to 1, so any other speed set before the pause is lost.
    if (eng::Animator* a = animator()) a->speed = pause ? 0.0f : 1.0f;
}

void Character::ResetAnimator() {
    eng::Animator* a = animator();
    if (!a) return;
    a->rebind();
    // A zero-length update evaluates the rebound animator at once without advancing time.
    a->update(0);
}

// --- movement

void Character::MovingWithRigibody(const eng::Vec3& delta) {
    if (eng::Rigidbody* rb = charRigidbody.get()) rb->movePosition(rb->position() + delta);
}

void Character::MovingWithRigibodyVelocity(const eng::Vec3& velocity) {
    eng::Rigidbody* rb = charRigidbody.get();
    if (!rb) return;
    const eng::Vec3 v = rb->velocity();
    // Covers 80% of the gap per call: from rest, a request of 5 along x gives 4, then 4.8. The y
    // request is added to the current y speed, so with y = 0 a fall at -3 stays at -3.
    const eng::Vec3 target{velocity.x, v.y + velocity.y, velocity.z};
    rb->setVelocity(v + (target - v) * 0.8f);
}

void Character::LookDirection(const eng::Quat& direction, float speed) {
    eng::Rigidbody* rb = charRigidbody.get();
    // The identity quaternion is taken as no direction given, so it never turns the body.
    if (!rb || direction == eng::Quat(1, 0, 0, 0)) return;
    eng::SceneObject* body = rb->object();
    // The share of the turn made in this call: a 0.02 s frame at speed 5 gives 0.1. The clamp
    // prevents overshoot on long frames.
    const float t = eng::clamp01(engine().time().deltaTime * speed);
    eng::Quat from = body->rotation();
    // Linear interpolation along the shorter way round, normalised.
    const eng::Quat to = glm::dot(from, direction) < 0 ? -direction : direction;
    body->setRotation(glm::normalize(from * (1 - t) + to * t));
}

void Character::LookForward() {
    LookDirection(object()->rotation(), 5);
}

bool Character::IsMoving() const {
    if (const eng::Rigidbody* rb = charRigidbody.get()) {
        const eng::Vec3 v = rb->velocity();
        // Each axis is tested alone: (0.25, 0, 0.25) has a speed of 0.35 but does not pass, and
        // the decision falls to the clip.
        if (std::abs(v.x) > kMovingSpeed || std::abs(v.y) > kMovingSpeed || std::abs(v.z) > kMovingSpeed)
            return true;
    }
    const eng::Animator* a = animator();
    if (!a) return false;
    const std::string_view clip = a->currentClipName(0);
    if (clip.empty()) return false;
    // Any named clip without "Stand" in its name counts as moving, even when the body is at rest.
    return clip.find("Stand") == std::string_view::npos;
}

bool Character::CanRun() const {
    const eng::Animator* a = animator();
    // A missing animator gives an empty name, which is refused below together with the two get-up
    // clips.
    const std::string_view clip = a ? a->currentClipName(0) : std::string_view();
    if (clip.empty() || clip == "GetUpProne" || clip == "GetUpSupine2") return false;
    const PuppetLink* b = asLink(balanceBehaviour);
    return b && b->balanceState() != BalanceState::Balanced;
}

// --- parts

eng::SceneObject* Character::GetRandomBodyPart() const {
    PuppetLink* p = Puppet();
    // Without muscles there is nothing to draw from, so the body's object, or the root, is
    // returned.
    if (!p || p->muscleCount() == 0) return RigidbodyTransform();
    return p->muscleTarget(eng::Random::global().range(0, p->muscleCount()));
}

eng::SceneObject* Character::RigidbodyTransform() const {
    return charRigidbody ? charRigidbody->object() : object();
}

void Character::SetBibNumber(int32_t number) {
    setBibNumber(*object(), number);
}

void Character::SetNameTag(const std::string& text) {
    eng::SceneObject* body = figure();
    auto* label = body->get<eng::WorldLabel>();
    if (text.empty()) {
        // The label is hidden, not removed, and a later non-empty text uses it again.
        if (label) label->setEnabled(false);
        return;
    }
    if (!label) label = body->add<eng::WorldLabel>();
    label->text = text;
    // Measured from the figure's object, this is 0.35 m above the top of a 1.8 m figure.
    label->offset = {0, 2.15f, 0};
    label->setEnabled(true);
}

} // namespace Quorrel
