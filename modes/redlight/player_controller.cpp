/*
 * Drives one runner, player or bot, from its place on the start line to death or victory. Init
 * prepares a pooled runner and ends in Revive, which is also the way back after a death. From then
 * on onFixedUpdate chooses between ragdoll and animation, asks the input or the bot rule whether
 * to stop, and calls HoldOn or Move. Kill and crossing the finish start the Death and Victory
 * routines, which report the player's result to the game controller after a wait. The name tag
 * doubles as the memory of where the runner last stood, and Revive depends on it.
 */
#include "modes/redlight/player_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/ragdoll/behaviour_puppet.h"
#include "engine/ragdoll/puppet_master.h"
#include "engine/ui/world_label.h"
#include "gameplay/character/ragdoll_puppet.h"
#include "gameplay/effects/camera_controller.h"
#include "modes/kit/contestant.h"
#include "modes/redlight/doll_controller.h"
#include "modes/redlight/game_controller.h"
#include "modes/redlight/number_3d.h"

namespace RedLightGreenLight {

namespace {
constexpr float kBotStartMax = 0.5f; // s, a bot's delay at the very start
constexpr float kBotRestartMax = 2;  // s, a bot's delay after each green light
constexpr float kBotStopMax = 0.3f;  // s a careless bot runs into a red light
constexpr int kCarelessOneIn = 3;    // one bot in this many is careless at a red light
constexpr float kBumpCooldown = 1;   // s between bump sounds

GameController* game() {
    return GameController::I();
}
// False as well when there is no game controller, so runners then stand idle.
bool playing() {
    return game() && game()->gameState == GameState::Playing;
}
} // namespace

// Movement goes to the character's rigid body and not to this object, so anything that needs the
// runner's real place must ask here. Without a character it falls back to the object itself.
eng::SceneObject* PlayerController::body() const {
    return character_ ? character_->RigidbodyTransform() : object();
}

float PlayerController::bodyZ() const {
    return body()->position().z;
}

void PlayerController::Init(PlayerType type, const std::string& name, int number) {
    character_ = characters.empty() || !characters[0] ? nullptr : characters[0]->get<Quorrel::Character>();
    Quorrel::Character* c = character_.get();
    if (ani && controller) ani->setController(controller);
    playerType_ = type;
    if (c) c->isPlayer = type == PlayerType::Player;

    eng::SceneObject* root = object();
    if (eng::WorldLabel* tag = nameTag.get()) {
        // The tag has to be over the new spawn point before Revive below, which respawns the
        // character at the tag's x and z. Otherwise a reused runner would appear where it ended
        // the last match. Its height is kept.
        const float height = tag->object()->position().y;
        tag->object()->setPosition({root->position().x, height, root->position().z});
    }
    if (c) {
        c->Init();
        c->SetBibNumber(number);
        std::vector<Number3D*> numbers;
        c->object()->getAllInChildren(numbers, true);
        for (Number3D* n : numbers)
            n->SetNumber(number);
    }
    // The camera is given the tag, which follows the body along the ground at a constant height.
    if (type == PlayerType::Player && nameTag)
        if (Quorrel::CameraController* cam = Quorrel::CameraController::I()) cam->Init(nameTag->object());
    if (eng::WorldLabel* tag = nameTag.get())
        Quorrel::kit::ShowNameTag(*tag, name, type == PlayerType::Player);

    Revive();
    // Replaces the delay left over from an earlier match, so bots set off at slightly different
    // moments within the first half second.
    randomStartTime = eng::Random::global().range(0.0f, kBotStartMax);
    renewIdleAnim = true;
    PickIdle();

    if (type == PlayerType::Player && c)
        if (auto* link = dynamic_cast<Quorrel::RagdollPuppet*>(c->Puppet()))
            if (eng::BehaviourPuppet* b = link->behaviour())
                b->onCollisionImpulse.add([this](const eng::MuscleCollision& hit, float) {
                    OnBump(hit.collision ? hit.collision->collider : nullptr);
                });
}

void PlayerController::Revive() {
    curSpeed = 0;
    SetAnim();
    Quorrel::Character* c = character_.get();
    if (c) c->object()->setActive(true);
    alive_ = true;
    playerState = PlayerState::Run;
    eng::SceneObject* root = object();
    if (c) {
        // The tag stayed where the runner fell: a revived runner stands up there.
        const eng::Vec3 tag = nameTag ? nameTag->object()->position() : root->position();
        c->Respawn({tag.x, root->position().y, tag.z}, root->rotation());
    }
    // While this is set, Move lets the runner run even if the character's CanRun says no.
    blance = true;
    ragdollHold_ = 0;
    root->setActive(true);
    if (nameTag) nameTag->object()->setActive(true);
    // Not the identity rotation: LookDirection ignores the identity as "no direction".
    root->setLocalEuler({0, 0, 1});
    // Ends a victory turn, which is tweened with this object as its target, and then the blood
    // pool. Both must stop before the blood is hidden and the runner is used again.
    engine().tweens().killAll(root);
    engine().tweens().kill(poolTween_);
    if (hitBlood) hitBlood->object()->setActive(false);
    if (deadBlood) deadBlood->setActive(false);
    // Drops a Death or Victory still waiting from the previous life, which would otherwise report
    // a loss or a win for a runner that has started afresh.
    stopAllRoutines();
}

// The fallen character is hidden for kReviveHidden seconds and then stands up. alive_ stays false
// during the wait, so the runner neither moves nor appears among those the doll can shoot.
eng::Routine PlayerController::RountineRevive() {
    if (Quorrel::Character* c = character_.get()) {
        c->SetNormalState();
        c->object()->setActive(false);
    }
    playerState = PlayerState::Ready;
    co_await eng::wait::seconds(kReviveHidden);
    Revive();
}

// Turning the object off is what frees the runner for the pool. Its other state, alive_ included,
// stays as it was until the next Init.
void PlayerController::ReturnToPoolWithNavMesh() {
    if (Quorrel::Character* c = character_.get()) c->SetNormalState();
    object()->setActive(false);
}

// HoldOn calls this at each step, but the flag lets one draw through per stop; Move sets it again.
// Without it the idle pose would change all the time.
void PlayerController::PickIdle() {
    if (!renewIdleAnim) return;
    // r * 0.5 rounded half to even, r in [0, 3]: 0 a third of the time, else 1 (2 only at 3).
    const float r = eng::Random::global().range(0.0f, 3.0f);
    const int index = static_cast<int>(std::nearbyint(r * 0.5f));
    if (ani) ani->setInteger(idleIndexKey, index);
    renewIdleAnim = false;
}

// curSpeed is a fraction from 0 to 1 of the full speed, so the second parameter is what makes a
// faster runner's legs move faster.
void PlayerController::SetAnim() {
    if (!ani) return;
    ani->setFloat(speedKey, curSpeed);
    ani->setFloat(animSpeedKey, animSpeedKeyMultiply * speed);
}

// Pressing stops the player and letting go makes it run.
bool PlayerController::PlayerHolds() const {
    const eng::Input& in = engine().input();
    return in.touchCount() > 0 || in.mouseButton(0);
}

// Each phase draws the values that the next one uses. During green a bot draws whether it is
// careful, two times in three; during a watch it draws its restart delay.
bool PlayerController::BotWantsToStop(float dt) {
    eng::Random& random = eng::Random::global();
    const GameController* g = game();
    const DollController* doll = g ? g->dollController.get() : nullptr;
    const bool looking = doll && doll->dollState != DollState::Idle;
    if (looking) {
        // Re-drawn every step: the last draw before the green light counts.
        randomStartTime = random.range(0.0f, kBotRestartMax);
        // This return skips the countdown below, so a careful bot holds still for the whole watch.
        // A careless one gets false and keeps running.
        if (smart && randomStopTime > 0) return true;
        randomStopTime -= dt;
        return false;
    }
    randomStopTime = random.range(0.0f, kBotStopMax);
    smart = random.range(0, kCarelessOneIn) != 0;
    // With a last draw of 1.2 the bot waits about 1.2 s into the green light before it runs.
    if (randomStartTime >= 0) {
        randomStartTime -= dt;
        return true;
    }
    return false;
}

void PlayerController::Move(float dt) {
    renewIdleAnim = true;
    Quorrel::Character* c = character_.get();
    eng::Vec3 displacement{0, 0, 0};
    if ((c && c->CanRun()) || blance) {
        // Closes a share of the gap to full speed at each step: with dt * velocity at 0.2,
        // curSpeed goes 0, 0.2, 0.36. The clamp keeps a long step from overshooting 1.
        curSpeed += (1 - curSpeed) * eng::clamp01(dt * velocity);
        displacement = eng::Vec3(0, 0, 1) * curSpeed * speed * dt;
    } else {
        curSpeed = 0;
    }
    // Called with a zero displacement too, when the runner is unable to run.
    if (c) c->MovingWithRigibody(displacement);
    SetAnim();
}

// Speed fades instead of dropping to zero, so the runner glides on for some steps after the
// decision to stop. Whoever stops late in the warning may still be sliding.
void PlayerController::HoldOn(float dt) {
    PickIdle();
    curSpeed += (0 - curSpeed) * eng::clamp01(dt * velocity);
    SetAnim();
    if (Quorrel::Character* c = character_.get())
        c->MovingWithRigibody(eng::Vec3(0, 0, 1) * curSpeed * speed * dt);
}

void PlayerController::onFixedUpdate(float dt) {
    playingSfxHit -= dt;
    Quorrel::Character* c = character_.get();
    if (!c) return;
    if (alive_) {
        // Runs outside Playing as well, but not after death, so the tag stays at the spot where
        // the runner fell.
        if (eng::WorldLabel* tag = nameTag.get()) {
            eng::SceneObject* t = tag->object();
            const eng::Vec3 b = body()->position();
            t->setPosition({b.x, t->position().y, b.z});
        }
        // Left out after the finish, where it would work against the turn made by Victory.
        if (playerState != PlayerState::Success) c->LookForward();
    }
    if (!playing() || !alive_) return;
    if (WantsRagdoll(dt))
        c->StartRun();
    else
        c->SetKinematic();

    // A runner that has finished brakes here and takes no more part in the stop or go decision.
    if (playerState != PlayerState::Run) {
        HoldOn(dt);
        return;
    }
    if (game()->CheckIsSuccess(bodyZ())) startRoutine(Victory());
    // The bot rule runs for every runner (it draws from the shared generator); only a
    // bot's answer is used.
    const bool botStops = BotWantsToStop(dt);
    const bool stop = playerType_ == PlayerType::Player ? PlayerHolds() : botStops;
    if (stop)
        HoldOn(dt);
    else
        Move(dt);
}

// Full ragdoll physics only where someone can see it and something can knock the runner
// about: pinned to its animation, a balanced runner alone in its lane looks the same
// animated, and eleven simulated figures are most of a frame.
bool PlayerController::WantsRagdoll(float dt) {
    // Out of sight the hold is dropped at once, with no time to run out.
    if (!isVisible()) {
        ragdollHold_ = 0;
        return false;
    }
    const Quorrel::PuppetLink* p = character_ ? character_->Puppet() : nullptr;
    const bool shaken = p && p->balanceState() != Quorrel::BalanceState::Balanced;
    const GameController* g = game();
    // Either cause refills the hold, which then has to run down, so a neighbour hovering at the
    // edge of the reach does not switch the physics on and off. A shaken runner skips the search
    // through the others.
    if (shaken || (g && g->AnyoneNear(*this, kRagdollReach)))
        ragdollHold_ = kRagdollHold;
    else
        ragdollHold_ = std::max(0.0f, ragdollHold_ - dt);
    return ragdollHold_ > 0;
}

// With neverDie the doll does not see the runner move, though time-out still catches it.
bool PlayerController::IsMoving() const {
    if (neverDie) return false;
    return character_ && character_->IsMoving();
}

void PlayerController::OnBump(const eng::Collider* other) {
    // The cooldown turns a long contact into at most one sound per second. It starts only after
    // the layer test, so touching other layers does not use it up.
    if (!alive_ || playingSfxHit > 0) return;
    if (!other || !(hitLayer & eng::layerBit(other->object()->layer()))) return;
    playingSfxHit = kBumpCooldown;
    Quorrel::kit::ModeSounds* sounds = game() ? game()->sounds.get() : nullptr;
    if (!sounds) return;
    eng::Random& random = eng::Random::global();
    const float volume = random.range(0.5f, 0.8f);
    sounds->Play("bump", random.range(0.8f, 1.2f), volume);
}

// Repeated hits are ignored, because Death clears alive_ as its first step.
void PlayerController::Kill() {
    if (!alive_) return;
    startRoutine(Death());
}

eng::Routine PlayerController::Death() {
    alive_ = false;
    eng::Random& random = eng::Random::global();
    const float x = random.range(-1.0f, 1.0f), z = random.range(-1.0f, 1.0f);
    const eng::Vec3 flat{x, 0, z};
    // The fall goes in a random flat direction: (0.3, 0, 0.4) has length 0.5 and becomes (0.6, 0,
    // 0.8). A draw too close to zero cannot be normalized and is replaced by +z.
    const eng::Vec3 direction = glm::length(flat) > 1e-4f ? glm::normalize(flat) : eng::Vec3(0, 0, 1);
    Quorrel::Character* c = character_.get();
    c->DeadEffect(direction);
    if (nameTag) nameTag->object()->setActive(false);
    const bool isPlayer = playerType_ == PlayerType::Player;
    // With nobody looking there is no blood and no wait, and the player's loss is reported at
    // once.
    if (!isVisible()) {
        if (isPlayer && game()) game()->PlayerDead();
        co_return;
    }
    // The handle is kept so that Revive can stop the pool if the runner comes back before it is
    // done.
    poolTween_ = Quorrel::kit::Bleed(*c, hitBlood.get(), deadBlood.get(), kPoolDelay);
    if (!isPlayer) co_return;
    co_await eng::wait::seconds(kDeadReport);
    if (game()) game()->PlayerDead();
}

eng::Routine PlayerController::Victory() {
    // Set before anything else, because it stops LookForward and the running in onFixedUpdate.
    playerState = PlayerState::Success;
    Quorrel::Character* c = character_.get();
    eng::SceneObject* b = body();
    const eng::Quat back = eng::lookRotation(eng::Vec3(0, 0, -1), eng::kUp);
    // The tween may outlive the body, so both functions check a Ref and not a bare pointer.
    eng::Ref<eng::SceneObject> bodyRef = b;
    engine().tweens().to([bodyRef] { return bodyRef ? bodyRef->rotation() : eng::Quat(1, 0, 0, 0); },
                         [bodyRef](const eng::Quat& q) {
                             if (bodyRef) bodyRef->setRotation(q);
                         },
                         back, {.duration = kVictoryTurn, .target = object()});
    if (!animWins.empty())
        c->PlayAnimName(
            animWins[static_cast<size_t>(eng::Random::global().range(0, static_cast<int>(animWins.size())))],
            0);
    const bool isPlayer = playerType_ == PlayerType::Player;
    // Bots turn and celebrate too, but the win is reported for the player alone.
    if (isPlayer) c->Congra();
    co_await eng::wait::seconds(kVictoryWait);
    if (isPlayer && game()) game()->LevelCompleted();
}

} // namespace RedLightGreenLight
