// The balance behaviour: unpinning on blows, falling, getting up.
#include "engine/ragdoll/behaviour_puppet.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/ragdoll/prop_muscle.h"
#include "engine/ragdoll/puppet_master.h"

namespace eng {

// Drives a three-state balance machine by writing the pin and muscle weight multipliers of the
// puppet's muscles. Blows enter through unpin, muscleHit or collision and lower pins around the
// struck muscle; step then judges the result, so a fall from Balanced is decided on the weights
// the latest blows left. After loseBalance, the hips must calm down or time run out before
// startGetUp moves the animated root to the body and the pins climb again. timer_ serves both the
// fallen and the getting-up state and restarts on entering each.
const char* toString(BehaviourPuppet::State s) {
    switch (s) {
    case BehaviourPuppet::State::Balanced:
        return "Balanced";
    case BehaviourPuppet::State::Unpinned:
        return "Unpinned";
    case BehaviourPuppet::State::GetUp:
        return "GetUp";
    }
    return "?";
}

BehaviourPuppet::BehaviourPuppet(const BehaviourPuppetDef& d) : def(d) {}

// Only the tuning is carried over: the state, timers, cached puppet and callback lists keep their
// defaults, so a copy begins Balanced and without subscribers.
BehaviourPuppet::BehaviourPuppet(const BehaviourPuppet& o)
    : ComponentOf<BehaviourPuppet>(o), def(o.def), pinWeightMlp(o.pinWeightMlp) {}

// The lookup is cached on first success; while it finds nothing, each call tries again.
PuppetMaster* BehaviourPuppet::puppet() const {
    if (!puppet_ && object()) puppet_ = object()->get<PuppetMaster>();
    return puppet_.get();
}

void BehaviourPuppet::onCreate() {
    if (PuppetMaster* p = puppet())
        p->setBehaviour(this);
    else
        log::warn("BehaviourPuppet on '{}' has no PuppetMaster beside it", object()->name());
}

void BehaviourPuppet::onDestroy() {
    // Detaches only if the puppet still points here, so a behaviour that has since taken over
    // stays attached.
    if (PuppetMaster* p = puppet(); p && p->behaviour() == this) p->setBehaviour(nullptr);
}

void BehaviourPuppet::setAllPins(float pin) {
    if (PuppetMaster* p = puppet())
        for (Muscle& m : p->muscles())
            m.state.pinWeightMlp = pin;
}

void BehaviourPuppet::setAllMuscles(float weight) {
    if (PuppetMaster* p = puppet())
        for (Muscle& m : p->muscles())
            m.state.muscleWeightMlp = weight;
}

// Fires no callback, and leaves pinWeightMlp and the last get-up clip as they are.
void BehaviourPuppet::reset() {
    state_ = State::Balanced;
    timer_ = calm_ = 0;
    setAllPins(1);
    setAllMuscles(1);
}

void BehaviourPuppet::dropProps() {
    if (PuppetMaster* p = puppet())
        if (PropMuscle* pm = p->propMuscle()) pm->drop();
}

// --- unpinning

void BehaviourPuppet::unpin(int muscleIndex, float amount) {
    PuppetMaster* p = puppet();
    if (!p || !p->muscle(muscleIndex)) return;
    unpinFrom(muscleIndex, amount, def.groups[static_cast<int>(p->muscle(muscleIndex)->group)]);
}

// Needs a puppet and a valid index. With the default Arm shares, an amount of 1 takes 1 from the
// struck muscle, 0.3 from its parent, 0.09 from the next one up, and 0.5 then 0.25 going down the
// children.
void BehaviourPuppet::unpinFrom(int index, float amount, const MuscleGroupProps& g) {
    PuppetMaster* p = puppet();
    auto take = [p](int i, float a) {
        MuscleState& s = p->muscles()[static_cast<size_t>(i)].state;
        s.pinWeightMlp = std::max(0.0f, s.pinWeightMlp - a);
    };
    take(index, amount * g.unpinSelf);
    float up = amount * g.unpinParents;
    for (int i = p->muscles()[static_cast<size_t>(index)].parent; i >= 0 && up > 1e-3f;
         i = p->muscles()[static_cast<size_t>(i)].parent) {
        take(i, up);
        up *= g.unpinParents;
    }
    unpinChildren(index, amount * g.unpinChildren, g.unpinChildren);
}

// The amount arrives already scaled for this level. Shares too small to matter end the recursion,
// and a group whose child share is 0 stops here at once.
void BehaviourPuppet::unpinChildren(int index, float amount, float share) {
    if (amount <= 1e-3f) return;
    PuppetMaster* p = puppet();
    for (Muscle& m : p->muscles())
        if (m.parent == index) {
            m.state.pinWeightMlp = std::max(0.0f, m.state.pinWeightMlp - amount);
            unpinChildren(m.index, amount * share, share);
        }
}

void BehaviourPuppet::struck(int index, float amount, MuscleGroup group) {
    if (state_ == State::Unpinned || amount <= 0) return;
    // The group comes from the caller, not from the muscle: a held prop reports the hand muscle's
    // index with the Prop group, so by default that muscle takes only half the amount.
    unpinFrom(index, amount, def.groups[static_cast<int>(group)]);
    // Getting up, the pins are low anyway: a real blow to the body floors it again.
    const bool core = group == MuscleGroup::Hips || group == MuscleGroup::Spine || group == MuscleGroup::Head;
    if (state_ == State::GetUp && core && amount >= 1) loseBalance();
}

void BehaviourPuppet::muscleHit(int muscleIndex, float unpinAmount) {
    PuppetMaster* p = puppet();
    if (!p || !p->muscle(muscleIndex)) return;
    struck(muscleIndex, unpinAmount * def.hitUnpinScale, p->muscle(muscleIndex)->group);
}

void BehaviourPuppet::collision(const MuscleCollision& c) {
    PuppetMaster* p = puppet();
    if (!p || !c.collision || !p->isAlive() || p->mode() != PuppetMaster::Mode::Active) return;
    const Collider* other = c.collision->collider;
    if (!other) return;
    const LayerMask bit = layerBit(other->object()->layer());
    // Ground wins when a layer is in both masks, which is the default for layer 0.
    if ((def.groundLayers & bit) || !(def.collisionLayers & bit)) return;
    const float impulse = c.collision->impulse;
    if (impulse < def.collisionThreshold) return;
    onCollisionImpulse(c, impulse);
    if (!p->isAlive()) return; // a callback may have killed it
    // Only the excess counts: with the defaults an impulse of 14 gives (14 - 4) / 25 = 0.4, and 29
    // gives 1, enough on a core group to floor a figure that is getting up.
    struck(c.muscleIndex, (impulse - def.collisionThreshold) / def.collisionResistance, c.group);
}

// --- states

void BehaviourPuppet::step(float dt) {
    switch (state_) {
    case State::Balanced:
        stepBalanced(dt);
        break;
    case State::Unpinned:
        stepUnpinned(dt);
        break;
    case State::GetUp:
        stepGetUp(dt);
        break;
    }
}

bool BehaviourPuppet::knockedOut() const {
    PuppetMaster* p = puppet();
    const auto& ms = p->muscles();
    if (ms.empty()) return false;
    // Muscle 0 is the root. By default a blow of 2 to a spine muscle directly above it passes on
    // 1, which empties this pin and fells the figure.
    if (ms[0].state.pinWeightMlp <= def.knockOutPin) return true;
    for (const Muscle& m : ms) {
        const float limit = def.groups[static_cast<int>(m.group)].knockOutDistance;
        // A fully pinned muscle may lag behind the animation without counting; only one still
        // weakened can knock the figure over.
        if (limit > 0 && m.state.pinWeightMlp < 1 && m.positionError() > limit) return true;
    }
    return false;
}

void BehaviourPuppet::stepBalanced(float dt) {
    // Tested before any pin is regained, and the return keeps the freshly zeroed pins from rising
    // in the same step.
    if (knockedOut()) {
        loseBalance();
        return;
    }
    for (Muscle& m : puppet()->muscles()) {
        m.state.pinWeightMlp = moveTowards(m.state.pinWeightMlp, 1.0f, def.regainPinSpeed * dt);
        m.state.muscleWeightMlp = moveTowards(m.state.muscleWeightMlp, 1.0f, 4 * dt);
    }
}

void BehaviourPuppet::loseBalance() {
    if (state_ == State::Unpinned) return;
    // Set before the callbacks run, so a subscriber that calls loseBalance again returns at once.
    state_ = State::Unpinned;
    timer_ = calm_ = 0;
    setAllPins(0);
    setAllMuscles(def.unpinnedMuscleWeight);
    if (def.dropPropsOnFall) dropProps();
    onLoseBalance();
}

void BehaviourPuppet::stepUnpinned(float dt) {
    PuppetMaster* p = puppet();
    setAllPins(0);
    timer_ += dt;
    const float speed = glm::length(p->muscles()[0].rigidbody->velocity());
    // One step at or above the speed limit restarts the calm count from zero.
    calm_ = speed < def.maxGetUpVelocity ? calm_ + dt : 0;
    // Both timers run on while getting up is barred, so the figure may rise on the first step
    // after it is allowed.
    if (!def.canGetUp) return;
    if ((timer_ >= def.minUnpinnedTime && calm_ >= def.getUpDelay) || timer_ >= def.maxUnpinnedTime)
        startGetUp();
}

void BehaviourPuppet::startGetUp() {
    PuppetMaster* p = puppet();
    const Muscle& hips = p->muscles()[0];
    const SceneObject* h = hips.object.get();
    const Quat r = h->rotation();
    const bool prone = (r * kForward).y < 0; // the belly faces the ground
    // Lying face down the head points where the figure will face; face up, away from it.
    Vec3 facing = r * kUp * (prone ? 1.0f : -1.0f);
    facing.y = 0;
    // An upright body has no horizontal head direction, so the root's present heading is used,
    // then a fixed one, to keep normalize off a zero vector.
    if (glm::length(facing) < 1e-3f) facing = p->targetRoot()->forward() * Vec3(1, 0, 1);
    if (glm::length(facing) < 1e-3f) facing = kForward;
    const Vec3 at = h->position();
    float groundY = at.y - 0.14f;
    // The puppet's own layer is masked out because the ray starts inside the hips. Without a hit
    // the estimate above stands.
    if (PhysicsWorld* w = PhysicsWorld::of(engine()))
        if (auto hit = w->raycast(at, {0, -1, 0}, def.getUpGroundProbe, ~layerBit(p->def().layer)))
            groundY = hit->point.y;
    p->targetRoot()->setPositionAndRotation({at.x, groundY, at.z}, lookRotation(glm::normalize(facing)));
    getUpClip_ = prone ? def.getUpProne : def.getUpSupine;
    if (Animator* a = p->targetAnimator()) {
        a->play(getUpClip_, 0, 0.0f);
        a->update(0);
    }
    state_ = State::GetUp;
    timer_ = 0;
    // Joints regain full strength at once, while the pins start from zero and climb in stepGetUp.
    setAllMuscles(1);
}

void BehaviourPuppet::stepGetUp(float dt) {
    PuppetMaster* p = puppet();
    timer_ += dt;
    for (Muscle& m : p->muscles()) {
        m.state.pinWeightMlp = moveTowards(m.state.pinWeightMlp, 1.0f, def.getUpRegainPinSpeed * dt);
        m.state.muscleWeightMlp = 1;
    }
    bool done = timer_ >= 2.5f;
    if (Animator* a = p->targetAnimator()) {
        const AnimatorStateInfo info = a->currentStateInfo(0);
        // On the first step timer_ equals dt, so the clip is not judged until the next one. A
        // switch to another clip also ends the state.
        done = timer_ > dt && (info.name != getUpClip_ || info.normalizedTime >= 1.0);
    }
    if (!done) return;
    // Pins may still be below 1 here; stepBalanced raises the rest, and the knock-out tests apply
    // again.
    state_ = State::Balanced;
    onRegainBalance();
}

} // namespace eng
