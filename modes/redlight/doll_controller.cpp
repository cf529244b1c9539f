#include "modes/redlight/doll_controller.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "modes/redlight/game_controller.h"
#include "modes/redlight/player_controller.h"
#include "shell/sound/audio_manager.h"
#include "shell/sound/sound_controller.h"

namespace RedLightGreenLight {

namespace {
constexpr float kAnimStart = 0.1f;  // normalised time the head states start at
constexpr float kMusicFade = 0.5f;  // s
constexpr float kShotVolume = 1;    // the gunshot is the loudest sound of the game
const eng::Vec3 kAimAbove{0, 1, 0}; // m above the body the guns aim at

template <typename T, typename Pool> T* freeOf(Pool& pool, const eng::SceneObject* tmpl, eng::Scene& scene) {
    for (auto& item : pool)
        if (item && !item->object()->activeSelf()) return item.get();
    if (!tmpl) return nullptr;
    eng::SceneObject* o = scene.instantiate(*tmpl);
    o->setActive(false);
    T* t = o->get<T>();
    if (t) pool.push_back(t);
    return t;
}

void playHead(eng::Animator* animator, const char* state) {
    if (animator) animator->play(state, 0, kAnimStart);
}
} // namespace

void DollController::Init() {
    if (guns.empty() && gunsParent) {
        std::vector<Quorrel::GunController*> found;
        gunsParent->getAllInChildren(found, true);
        for (auto* g : found)
            guns.push_back(g);
    }
    curAttackCooldown = curAttackCooldownTiming = attackCooldown;
    Revive();
    RecallShots();
    eng::Scene& scene = *object()->scene();
    if (bulletImpactsPool.empty())
        for (int i = 0; i < kPoolSize && templateBulletImpact; ++i) {
            eng::SceneObject* o = scene.instantiate(*templateBulletImpact);
            o->setActive(false);
            if (auto* b = o->get<Quorrel::BulletImpact>()) bulletImpactsPool.push_back(b);
        }
    if (misslesPool.empty())
        for (int i = 0; i < kPoolSize && templateMissle; ++i) {
            eng::SceneObject* o = scene.instantiate(*templateMissle);
            o->setActive(false);
            if (auto* m = o->get<Quorrel::MissleController>()) misslesPool.push_back(m);
        }
}

void DollController::KillTurn() {
    // A head turn still under way must not turn a fresh look-away into a watch.
    engine().tweens().kill(turn_);
    turn_ = {};
}

// A new match starts with no bullet of the last one still flying or striking.
void DollController::RecallShots() {
    auto recall = [this](eng::SceneObject* o) {
        engine().tweens().killAll(o);
        o->setActive(false);
    };
    for (auto& m : misslesPool)
        if (m) recall(m->object());
    for (auto& b : bulletImpactsPool)
        if (b) recall(b->object());
}

void DollController::Revive() {
    KillTurn();
    dollState = DollState::Idle;
    curAttackDuration = 0;
    curAttackCooldownTiming = std::max(curAttackCooldown, minAttackCooldown);
    if (GameController* g = GameController::instance()) g->ActiveGreenImage();
    playHead(animator.get(), "Boss_UnRotate_Head");
}

void DollController::onDisable() {
    KillTurn();
}

void DollController::onUpdate(float dt) {
    const GameController* g = GameController::instance();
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
    if (GameController* g = GameController::instance()) g->ActiveRedImage();
    playHead(animator.get(), "Boss_Rotate_Head");
    if (Quorrel::AudioManager* audio = Quorrel::AudioManager::Find()) {
        audio->PauseMusic(kMusicFade);
        audio->StopClockSFX(true);
    }
    KillTurn();
    // A tween of a dummy value: one second of scaled time, frozen with the game.
    turn_ = engine().tweens().delayedCall(kTurnSeconds, [this] {
        turn_ = {};
        dollState = DollState::Attacking;
    });
}

void DollController::GoIdle() {
    if (GameController* g = GameController::instance()) g->ActiveGreenImage();
    dollState = DollState::Idle;
    curAttackCooldownTiming = std::max(curAttackCooldown, minAttackCooldown);
    playHead(animator.get(), "Boss_UnRotate_Head");
    if (Quorrel::AudioManager* audio = Quorrel::AudioManager::Find()) {
        audio->ResumeMusic(kMusicFade);
        audio->PlayClockSFX(true);
    }
}

Quorrel::MissleController* DollController::FreeMissle() {
    return freeOf<Quorrel::MissleController>(misslesPool, templateMissle, *object()->scene());
}

Quorrel::BulletImpact* DollController::FreeImpact() {
    return freeOf<Quorrel::BulletImpact>(bulletImpactsPool, templateBulletImpact, *object()->scene());
}

void DollController::Detect() {
    GameController* g = GameController::instance();
    if (!g) return;
    // Killing a runner leaves the list as it is (it is rebuilt only by the next call).
    const std::vector<PlayerController*>& moving = g->GetPlayersMoving();
    for (PlayerController* runner : moving) {
        runner->Kill();
        const eng::Vec3 at = runner->body()->position() + kAimAbove;
        Quorrel::GunController* gun =
            guns.empty()
                ? nullptr
                : guns[static_cast<size_t>(eng::Random::global().range(0, static_cast<int>(guns.size())))]
                      .get();
        if (gun) {
            if (Quorrel::MissleController* bullet = FreeMissle()) gun->Shoot(*bullet, at);
            if (Quorrel::SoundController* sound = Quorrel::SoundController::Find())
                sound->PlaySoundEffect({eng::AudioClips::global().find("gunshot"), kShotVolume});
        }
        if (Quorrel::BulletImpact* impact = FreeImpact()) {
            eng::SceneObject* o = impact->object();
            o->setPosition(at);
            if (gun) o->lookAt(gun->object()->position());
            o->setActive(true);
        }
    }
}

} // namespace RedLightGreenLight
