#include "modes/redlight/doll_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "modes/redlight/game_controller.h"
#include "modes/redlight/player_controller.h"

namespace RedLightGreenLight {

using Quorrel::kit::ModeSounds;

namespace {
constexpr float kAnimStart = 0.1f;  // normalised time the head states start at
constexpr float kMusicFade = 0.5f;  // s
const eng::Vec3 kAimAbove{0, 1, 0}; // m above the body the guns aim at

void playHead(eng::Animator* animator, const char* state) {
    if (animator) animator->play(state, 0, kAnimStart);
}
} // namespace

void DollController::Init() {
    curAttackCooldown = curAttackCooldownTiming = attackCooldown;
    Revive();
    if (Quorrel::kit::ArmedGuards* g = guards.get()) g->Init();
}

void DollController::KillTurn() {
    // A head turn still under way must not turn a fresh look-away into a watch.
    engine().tweens().kill(turn_);
    turn_ = {};
}

void DollController::Revive() {
    KillTurn();
    dollState = DollState::Idle;
    curAttackDuration = 0;
    curAttackCooldownTiming = std::max(curAttackCooldown, minAttackCooldown);
    if (GameController* g = GameController::I()) g->ActiveGreenImage();
    playHead(animator.get(), "Boss_UnRotate_Head");
}

void DollController::onDisable() {
    KillTurn();
}

void DollController::onUpdate(float dt) {
    const GameController* g = GameController::I();
    if (!g || g->gameState != GameState::Playing) return;
    switch (dollState) {
    case DollState::Attacking:
        if (curAttackDuration <= 0) {
            GoIdle();
        } else {
            Detect();
            curAttackDuration -= dt;
        }
        break;
    case DollState::StartAttack:
        break; // the head is turning
    case DollState::Idle:
        if (curAttackCooldownTiming <= 0)
            StartAttack(eng::Random::global().range(minAttackDuration, maxAttackDuration));
        else
            curAttackCooldownTiming -= dt;
        break;
    }
}

void DollController::ForceAttack(float duration) {
    if (dollState != DollState::Idle) return;
    StartAttack(duration);
}

void DollController::StartAttack(float duration) {
    dollState = DollState::StartAttack;
    curAttackDuration = duration;
    curAttackCooldown = curAttackCooldown * (1 - dropCooldownPercentage / 100);
    if (GameController* g = GameController::I()) g->ActiveRedImage();
    playHead(animator.get(), "Boss_Rotate_Head");
    ModeSounds::PauseMusic(kMusicFade);
    ModeSounds::StopClock(true);
    KillTurn();
    // A tween of a dummy value: one second of scaled time, frozen with the game.
    turn_ = engine().tweens().delayedCall(kTurnSeconds, [this] {
        turn_ = {};
        dollState = DollState::Attacking;
    });
}

void DollController::GoIdle() {
    if (GameController* g = GameController::I()) g->ActiveGreenImage();
    dollState = DollState::Idle;
    curAttackCooldownTiming = std::max(curAttackCooldown, minAttackCooldown);
    playHead(animator.get(), "Boss_UnRotate_Head");
    ModeSounds::ResumeMusic(kMusicFade);
    ModeSounds::PlayClock(true);
}

void DollController::Detect() {
    GameController* g = GameController::I();
    if (!g) return;
    // Killing a runner leaves the list as it is (it is rebuilt only by the next call).
    const std::vector<PlayerController*>& moving = g->GetPlayersMoving();
    for (PlayerController* runner : moving) {
        runner->Kill();
        if (Quorrel::kit::ArmedGuards* shooters = guards.get())
            shooters->Shoot(runner->body()->position() + kAimAbove);
    }
}

} // namespace RedLightGreenLight
