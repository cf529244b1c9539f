/*
 * Moves a marble through its turn by switching its body between kinematic, while tweens or the
 * thrower place it, and dynamic, while physics does. Init starts the cycle, Hold and ResetBall
 * work only until Shoot sets shooted, and Collect or Hide takes the marble out of play. Whatever
 * takes over the position first kills the object's tweens, so an old glide cannot pull it back.
 * Trigger events start and cancel the wait in goalWait_, which reports to GameController when it
 * runs out.
 */
#include "modes/marbles/marble_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "modes/marbles/game_controller.h"

namespace ShootingMarble {

namespace {
constexpr float kCollectRise = 0.5f;   // m it rises before it flies to a side
constexpr float kCollectSpeedDiv = 10; // the flight takes distance / 10 seconds
constexpr float kRiseShare = 0.1f;     // of the flight spent rising
constexpr float kHitMinSpeed = 0.3f;   // m/s of closing speed for a click
const char* const kHitSound = "marble_hit";

// A tween that moves o to `to` (world) over seconds.
eng::TweenHandle moveTo(eng::TweenManager& tweens, eng::SceneObject& o, const eng::Vec3& to, float seconds,
                        eng::Ease ease) {
    eng::Ref<eng::SceneObject> ref(&o);
    return tweens.to([ref] { return ref ? ref->position() : eng::Vec3(0); },
                     [ref](const eng::Vec3& p) {
                         if (ref) ref->setPosition(p);
                     },
                     to, {.duration = seconds, .ease = ease, .target = &o});
}
} // namespace

void MarbleController::onEnable() {
    body_ = object()->get<eng::Rigidbody>();
    collider_ = object()->get<eng::SphereCollider>();
}

void MarbleController::freeze(bool frozen) {
    eng::Rigidbody* b = body_.get();
    if (!b) return;
    b->setKinematic(frozen);
    b->setUseGravity(!frozen);
    // A held marble was carried by hand: none of that carrying may go into the throw.
    b->setVelocity({0, 0, 0});
    b->setAngularVelocity({0, 0, 0});
    if (!frozen) b->wakeUp();
}

void MarbleController::Init(const eng::Vec3& from, const eng::Vec3& start, bool player) {
    engine().tweens().killAll(object());
    if (goalWait_) stopRoutine(goalWait_), goalWait_ = {};
    isPlayer = player;
    shooted = false;
    inGoal = false;
    scored = false;
    startPosition = start;
    object()->setActive(true);
    if (collider_) collider_->setEnabled(true);
    freeze(true);
    object()->setPosition(from);
    // Until this glide has all but ended the marble is away from startPosition, so Waiting() is
    // false.
    moveTo(engine().tweens(), *object(), start, kGlideSeconds, eng::Ease::OutQuad);
}

void MarbleController::Hold(const eng::Vec3& at) {
    if (shooted) return;
    engine().tweens().killAll(object());
    object()->setPosition(at);
}

void MarbleController::ResetBall() {
    if (shooted) return;
    engine().tweens().killAll(object());
    object()->setPosition(startPosition);
}

// The order matters: shooted is set first, so Hold, ResetBall and a second Shoot do nothing from
// here on. The force comes after freeze(false), since a kinematic body does not respond to forces
// and freeze clears the velocity.
void MarbleController::Shoot(const eng::Vec3& force) {
    if (shooted || !object()->activeInHierarchy()) return;
    shooted = true;
    engine().tweens().killAll(object());
    GameController* game = GameController::I();
    if (game) game->NextTurn();
    if (collider_) collider_->setEnabled(true);
    freeze(false);
    if (game) game->CountMarble(*this);
    if (body_) body_->addForce(force);
}

float MarbleController::Collect(const eng::Vec3& to) {
    // Without this stop, a marble already collected could still report a goal.
    if (goalWait_) stopRoutine(goalWait_), goalWait_ = {};
    inGoal = false;
    if (collider_) collider_->setEnabled(false);
    freeze(true);
    engine().tweens().killAll(object());
    // Timed by the straight distance before the rise: 5 m gives 0.5 s, split into 0.05 s of rising
    // and 0.45 s of flight.
    const float d = glm::length(to - object()->position()) / kCollectSpeedDiv;
    const eng::Vec3 up = object()->position() + eng::Vec3(0, kCollectRise, 0);
    eng::Ref<eng::SceneObject> self(object());
    eng::TweenManager& tweens = engine().tweens();
    tweens.sequence({.target = object()})
        .append(moveTo(tweens, *object(), up, d * kRiseShare, eng::Ease::OutQuad))
        .append(moveTo(tweens, *object(), to, d * (1 - kRiseShare), eng::Ease::OutQuad))
        .appendCallback([self] {
            if (self) self->setActive(false);
        });
    return d;
}

void MarbleController::Hide() {
    engine().tweens().killAll(object());
    if (goalWait_) stopRoutine(goalWait_), goalWait_ = {};
    inGoal = false;
    shooted = false;
    object()->setActive(false);
}

// A held or collected marble is kinematic and reports zero, so Moving() counts it as at rest.
eng::Vec3 MarbleController::velocity() const {
    const eng::Rigidbody* b = body_.get();
    return b && !b->isKinematic() ? b->velocity() : eng::Vec3(0);
}

bool MarbleController::Moving() const {
    const eng::Vec3 v = velocity();
    // Each axis is tested alone, so (0.9, 0.9, 0.9) m/s counts as rest although the speed is about
    // 1.56 m/s.
    return std::fabs(v.x) > kRestSpeed || std::fabs(v.y) > kRestSpeed || std::fabs(v.z) > kRestSpeed;
}

bool MarbleController::Waiting() const {
    return !shooted && object()->activeSelf() && glm::length(object()->position() - startPosition) < 1e-4f;
}

void MarbleController::onTriggerEnter(eng::Collider& other) {
    if (!shooted || !other.object()->compareTag(kGoalTag)) return;
    inGoal = true;
    // Entering again restarts the full wait, so a marble never has two running.
    if (goalWait_) stopRoutine(goalWait_);
    goalWait_ = startRoutine(CRGoal());
}

void MarbleController::onTriggerExit(eng::Collider& other) {
    if (!other.object()->compareTag(kGoalTag)) return;
    inGoal = false;
    if (goalWait_) stopRoutine(goalWait_), goalWait_ = {};
}

eng::Routine MarbleController::CRGoal() {
    co_await eng::wait::seconds(goalRestSeconds);
    // Cleared before Success, so a Collect or Hide reached from there finds no handle and does not
    // try to stop this routine while it runs.
    goalWait_ = {};
    scored = true;
    if (GameController* game = GameController::I()) game->Success(isPlayer);
}

void MarbleController::onCollisionEnter(const eng::Collision& c) {
    if (!c.collider || !c.collider->object()->get<MarbleController>()) return;
    // Slow contacts stay silent: 0.2 m/s is dropped, 0.5 m/s clicks.
    if (glm::length(c.relativeVelocity) < kHitMinSpeed) return;
    GameController* game = GameController::I();
    if (!game || !game->sounds) return;
    eng::Random& random = eng::Random::global();
    // Each knock a little different; the sound player does not stack one on another.
    game->sounds->PlayOne(kHitSound, 0.05f, random.range(0.8f, 1.0f));
}

} // namespace ShootingMarble
