/*
 * Moves one contestant, player or bot, by its own ballistic motion with the rigidbody switched
 * off. JumpTo picks the target step and Jump turns it into a launch velocity; onFixedUpdate then
 * integrates the flight, asks the controller what lies below and ends it in LandOn or, down in the
 * chasm, in OnGround. airborne_ blocks a new jump until then. A fall passes OnDeadTrigger on its
 * way, which reports the player's to the controller. Bots decide in the CRAIJump loop, and the
 * safe fields stored on landing are what a revive restores.
 */
#include "modes/glassbridge/player_controller.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "engine/physics/rigidbody.h"
#include "modes/glassbridge/game_controller.h"
#include "modes/glassbridge/glass_item.h"
#include "modes/glassbridge/ui_manager.h"
#include "modes/kit/contestant.h"

namespace GlassBridge {

namespace {
constexpr float kPoolLift = 0.02f; // m above the floor

GameController* game() {
    return GameController::I();
}

const char* pick(const char* const* names, int count) {
    return names[eng::Random::global().range(0, count)];
}
constexpr const char* kIdles[] = {"Idle_2", "Idle_3", "Idle_4", "Idle_5"};
constexpr const char* kWins[] = {"Win_1", "Win_2", "Win_3", "Win_4"};
} // namespace

void PlayerController::ResetAt(const eng::Vec3& position) {
    object()->setActive(true);
    object()->setPositionAndRotation(position, eng::Quat(1, 0, 0, 0));
    stopAllRoutines();
    if (Quorrel::Character* c = character.get()) {
        engine().tweens().killAll(c->object());
        // A plain animated body: no ragdoll, and its body moved by this controller alone.
        if (eng::Rigidbody* rb = c->charRigidbody.get()) rb->setEnabled(false);
        // The respawn comes first and the local offsets are zeroed after it, so the body ends up
        // on the root that this controller moves.
        c->RespawnWithoutAnim(position, eng::Quat(1, 0, 0, 0));
        c->object()->setLocalPosition({0, 0, 0});
        c->object()->setLocalRotation(eng::Quat(1, 0, 0, 0));
        c->figure()->setLocalPosition({0, 0, 0});
        c->figure()->setLocalRotation(eng::Quat(1, 0, 0, 0));
    }
    isLive = true;
    finished = false;
    // Makes the start position the first revive point, for a player who falls before any tempered
    // panel has held it.
    safeLand = Land::Start;
    safeStep = 0;
    safePosition = position;
    needUpdateSafeStep = true;
    isDelay = false;
    enterRevive = false;
    currentStepId = 0;
    oldStep = 0;
    land = Land::Start;
    isGrounded = false;
    isJumpUp = true;
    isJumping = false;
    airborne_ = false;
    deadTriggered_ = false;
    velocity = {0, 0, 0};
    isMale = eng::Random::global().range(0, 2) == 0;
    if (hitBlood) hitBlood->object()->setActive(false);
    if (deadBlood) deadBlood->setActive(false);
    if (Quorrel::Character* c = character.get())
        c->PlayAnimNameRandomTime(pick(kIdles, 4), eng::Random::global().range(0.0f, 0.5f), 0);
    if (nameTag) nameTag->object()->setActive(true);
}

void PlayerController::MakePlayer() {
    isPlayer = true;
    if (Quorrel::Character* c = character.get()) c->isPlayer = true;
    if (nameTag) Quorrel::kit::ShowNameTag(*nameTag, "Player", true);
}

void PlayerController::MakeBot(const std::string& name) {
    isPlayer = false;
    if (Quorrel::Character* c = character.get()) c->isPlayer = false;
    if (nameTag) Quorrel::kit::ShowNameTag(*nameTag, name, false);
}

void PlayerController::onDisable() {
    stopAllRoutines();
}

void PlayerController::PlayIdle(float crossTime) {
    if (Quorrel::Character* c = character.get()) c->PlayAnimNameRandomTime(pick(kIdles, 4), 0, crossTime);
}

bool PlayerController::JumpTo(Side side) {
    GameController* g = game();
    if (!g || finished) return false;
    oldStep = currentStepId;
    if (land == Land::Start) {
        // Checked here as well as in Jump, because the next line already moves the contestant to
        // the edge, and one refused by these tests must keep its place.
        if (!g->canJump() || !isGrounding || airborne_ || !isLive) return false;
        object()->setPosition(g->jumpPosition);
    }
    // Jump reads currentStepId as its target, so it is set first and put back on refusal. The lane
    // changes only after success, since JumpTarget needs the old one.
    currentStepId = JumpTarget(land, currentStepId, side);
    if (!Jump()) {
        currentStepId = oldStep;
        return false;
    }
    land = side == Side::Left ? Land::Left : Land::Right;
    // A jump to the far platform has step 16 or 17 as its target; the display caps it at 16.
    if (isPlayer)
        if (UiManager* ui = g->ui.get()) ui->SetStepInfo(std::min(currentStepId + 1, kPanelCount));
    return true;
}

bool PlayerController::Jump() {
    GameController* g = game();
    if (!isGrounding || airborne_ || !isLive) return false;
    const Support under = g->SupportUnder(object()->position());
    if (under.kind == Support::Kind::None) return false;
    if (under.kind == Support::Kind::Panel && !g->PanelThere(under.panel)) return false;
    isJumpUp = true;
    needUpdateSafeStep = true;
    isJumping = true;
    airborne_ = true;
    const eng::Vec3 from = object()->position();
    if (g->sounds) g->sounds->PlayAt("jump", from);
    eng::Vec3 target;
    if (currentStepId < kPanelCount) {
        target = g->panels[static_cast<size_t>(currentStepId)]->object()->position();
        // Aims at the height it stands on, so the arc comes back down to the level it left.
        target.y = from.y;
    } else {
        // Past the last panel there is no centre to aim at: by default the jump goes 6 m ahead and
        // up to 2 m to either side.
        const float s = eng::Random::global().range(-g->def.farJumpSpread, g->def.farJumpSpread);
        target = from + eng::Vec3(0, 0, g->def.farJump) + eng::Vec3(s, 0, 0);
    }
    velocity = BallisticVelocity(from, target, g->def.jumpAngle, kGravity);
    if (Quorrel::Character* c = character.get()) c->PlayAnimNameFromStart("Jump_01");
    if (isPlayer) g->PlayerJumped();
    return true;
}

bool PlayerController::CanJump(Side side) const {
    const GameController* g = game();
    if (!g) return false;
    std::array<bool, kPanelCount> there{};
    for (int k = 0; k < kPanelCount; ++k)
        there[static_cast<size_t>(k)] = g->PanelThere(k);
    return BotMayJump(land, currentStepId, side, there);
}

void PlayerController::onFixedUpdate(float dt) {
    GameController* g = game();
    if (!g) return;
    eng::SceneObject* root = object();
    eng::Vec3 p = root->position();
    const Support under = g->SupportUnder(p);
    const bool onTop = under.kind != Support::Kind::None && std::abs(p.y - under.top) < 0.1f;
    isGrounding = !airborne_ && onTop;
    if (!airborne_) {
        // The glass under it went at the time-out: it drops.
        if (!onTop && !isGrounded) {
            airborne_ = true;
            velocity = {0, 0, 0};
        }
        // A body at rest needs no motion. One lying on the chasm floor has isGrounded set, which
        // keeps the drop above from starting again.
        if (!airborne_) return;
    }
    const float prevY = p.y;
    velocity.y -= kGravity * dt;
    p += velocity * dt;
    if (isJumping && isJumpUp && velocity.y < 0) {
        isJumpUp = false;
        if (isLive && !g->isWin)
            if (Quorrel::Character* c = character.get()) c->PlayAnimName("Jump_02");
    }
    if (velocity.y < 0 && !isGrounded) {
        const Support s = g->SupportUnder(p);
        // Landing needs the step to cross the surface from above: prevY 0.05 and p.y -0.02 land on
        // a top at 0, however fast the fall, while a body already below passes by.
        if (s.kind != Support::Kind::None && prevY >= s.top && p.y <= s.top) {
            GlassItem* panel =
                s.kind == Support::Kind::Panel ? g->panels[static_cast<size_t>(s.panel)].get() : nullptr;
            if (panel && panel->isBreak && panel->isLive) {
                // No return here: the body keeps its velocity and falls on through the gap in the
                // same step.
                g->Shatter(*panel, *this);
            } else if (!panel || panel->isLive) {
                p.y = s.top;
                root->setPosition(p);
                LandOn(s.panel, s.kind == Support::Kind::Far, s.top);
                return;
            }
        }
        // Runs before the floor test, so the death is handled before the impact even if one step
        // passes both depths.
        if (!deadTriggered_ && p.y < -g->def.deadTriggerDepth) OnDeadTrigger();
        if (p.y <= g->floorY()) {
            p.y = g->floorY();
            root->setPosition(p);
            OnGround();
            return;
        }
    }
    root->setPosition(p);
}

void PlayerController::LandOn(int panel, bool farPlatform, float /*topY*/) {
    GameController* g = game();
    airborne_ = false;
    velocity = {0, 0, 0};
    if (panel >= 0) {
        const GlassItem* glass = g->panels[static_cast<size_t>(panel)].get();
        currentStepId = panel;
        land = glass->isLeft ? Land::Left : Land::Right;
        // Jump sets the flag again, so each jump stores at most one revive point, and only on a
        // tempered panel. onFixedUpdate has already put the root on the surface, so the stored
        // position is the landing point.
        if (!glass->isBreak && needUpdateSafeStep) {
            needUpdateSafeStep = false;
            safePosition = object()->position();
            safeLand = land;
            safeStep = currentStepId;
            oldStep = currentStepId;
        }
    }
    isJumping = false;
    if (farPlatform) {
        OnFinish();
        return;
    }
    if (isLive) PlayIdle(0.1f);
}

void PlayerController::Scream(const char* sound) const {
    GameController* g = game();
    if (g && g->sounds) g->sounds->PlayAt(sound, object()->position(), isMale ? 0.85f : 1.3f);
}

void PlayerController::OnDeadTrigger() {
    // Set before the test below, so the trigger fires once per fall even when that returns early.
    deadTriggered_ = true;
    GameController* g = game();
    if (isPlayer && !g->isPlaying) return;
    isLive = false;
    Scream(isPlayer ? "fallScream" : "botFallScream");
    if (Quorrel::Character* c = character.get()) c->PlayAnimName("Falling");
    if (nameTag) nameTag->object()->setActive(false);
    if (isPlayer) {
        // PlayerFell decides whether the player's routines stop, as a revive may follow; a bot's
        // stop at once.
        g->PlayerFell();
        return;
    }
    stopAllRoutines();
}

void PlayerController::OnGround() {
    // isGrounded means lying on the chasm floor; standing on a panel or platform is isGrounding.
    isGrounded = true;
    airborne_ = false;
    isJumping = false;
    velocity = {0, 0, 0};
    const eng::Vec3 at = object()->position();
    if (eng::ParticleSystem* spray = hitBlood.get()) {
        spray->object()->setPosition(at + eng::Vec3(0, 0.3f, 0));
        spray->object()->setActive(true);
        spray->play();
    }
    if (eng::SceneObject* pool = deadBlood.get()) {
        pool->setPosition(at + eng::Vec3(0, kPoolLift, 0));
        pool->setLocalScale(eng::Vec3(0));
        pool->setActive(true); // it spreads by itself
    }
    Scream("impactScream");
    GameController* g = game();
    if (g && g->sounds) g->sounds->PlayAt("splat", at);
    if (Quorrel::Character* c = character.get()) c->PlayAnimName("Falling_Death");
}

void PlayerController::OnFinish() {
    // From here JumpTo refuses and Kill does nothing, so a later time-out leaves a finisher alone.
    finished = true;
    GameController* g = game();
    stopAllRoutines();
    if (Quorrel::Character* c = character.get()) c->PlayAnimName(pick(kWins, 4));
    if (isPlayer) {
        if (!g->isPlaying) return;
        g->PlayerFinished();
        // Turns over a second to look back along the bridge.
        eng::Ref<eng::SceneObject> self = object();
        const eng::Quat back = eng::eulerDegrees({0, 180, 0});
        // The getter and setter hold a Ref and test it, because the contestant may be gone before
        // the turn is over.
        engine().tweens().to([self] { return self ? self->rotation() : eng::Quat(1, 0, 0, 0); },
                             [self](const eng::Quat& q) {
                                 if (self) self->setRotation(q);
                             },
                             back, {.duration = GameController::kWinTurn, .target = object()});
        return;
    }
    object()->setRotation(eng::eulerDegrees({0, 180, 0}));
}

void PlayerController::Kill() {
    if (!isLive || finished) return;
    isLive = false;
    // At the time-out the panels are already broken, so anyone past the start will fall; on the
    // start platform the body stays where it is.
    if (Quorrel::Character* c = character.get()) c->PlayAnimName(land != Land::Start ? "Falling" : "Beaten");
    if (nameTag) nameTag->object()->setActive(false);
    stopAllRoutines();
}

// Restores place, motion and life only; name, skin and the safe fields stay as they are, and the
// next Jump sets isJumpUp and needUpdateSafeStep.
void PlayerController::ReviveAt(const eng::Vec3& position, int step, Land lane) {
    object()->setPositionAndRotation(position, eng::Quat(1, 0, 0, 0));
    currentStepId = step;
    oldStep = step;
    land = lane;
    velocity = {0, 0, 0};
    isGrounded = false;
    isJumping = false;
    airborne_ = false;
    deadTriggered_ = false;
    isLive = true;
    if (hitBlood) hitBlood->object()->setActive(false);
    if (deadBlood) deadBlood->setActive(false);
    if (nameTag) nameTag->object()->setActive(true);
    if (Quorrel::Character* c = character.get()) c->PlayAnimNameFromStart(kIdles[0]);
}

eng::Routine PlayerController::CRAIJump() {
    eng::Random& random = eng::Random::global();
    for (;;) {
        GameController* g = game();
        if (!g || !isLive || finished) co_return;
        // While play is halted the loop idles frame by frame; isDelay then adds one wait of
        // kResumeDelay when play resumes.
        if (!g->isPlaying) {
            isDelay = true;
            co_await eng::wait::nextFrame();
            continue;
        }
        if (isDelay) {
            isDelay = false;
            co_await eng::wait::seconds(kResumeDelay);
        }
        if (enterRevive) {
            enterRevive = false;
            co_await eng::wait::nextFrame();
        }
        if (!isLive || finished) co_return;
        const bool left = CanJump(Side::Left), right = CanJump(Side::Right);
        if (left || right) {
            // With both sides open a coin decides; with one open it is taken. With neither, the
            // bot stays put and asks again after the waits below.
            const bool goLeft = left && (!right || random.range(0, 2) == 0);
            if (goLeft)
                JumpLeft();
            else
                JumpRight();
        }
        co_await eng::wait::until([this] { return !airborne_; });
        co_await eng::wait::seconds(random.range(0.0f, kBotRethinkMax));
        // The random wait may be 0; this frame keeps the loop from spinning without a pause, as
        // when no side was open.
        co_await eng::wait::nextFrame();
    }
}

} // namespace GlassBridge
