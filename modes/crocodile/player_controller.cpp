/*
 * Plays one contestant's turn as a single routine: walk to the tooth, press it, then either walk
 * back or be bitten. SetOpenTeeth starts it and raises isRunning, on which GameController's turn
 * loop waits; clearing it at the very end hands the turn on. The outcome comes from the tooth and
 * the shared rules, and this class reports the win or loss itself. Seat undoes all of it for the
 * next attempt.
 */
#include "modes/crocodile/player_controller.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "modes/crocodile/crocodile_controller.h"
#include "modes/crocodile/game_controller.h"
#include "modes/crocodile/teeth_controller.h"
#include "modes/crocodile/ui_controller.h"

namespace CrocodileDentist {

namespace {

// Height is dropped so that the contestant stays upright when looking at something higher or
// lower. Points less than 0.1 mm apart horizontally give no direction, so the identity rotation is
// returned.
eng::Quat facing(const eng::Vec3& from, const eng::Vec3& to) {
    const eng::Vec3 d{to.x - from.x, 0, to.z - from.z};
    if (glm::length(d) < 1e-4f) return eng::Quat(1, 0, 0, 0);
    return eng::lookRotation(glm::normalize(d), eng::kUp);
}

} // namespace

void PlayerController::onCreate() {
    // The seat is wherever the object stands at this moment, so it has to be placed before this
    // component is added.
    defaultPosition = object()->position();
}

eng::Animator* PlayerController::Ani() const {
    return character ? character->animator() : nullptr;
}

void PlayerController::onLateUpdate(float) {
    if (needLookAt) object()->setRotation(facing(object()->position(), target));
}

void PlayerController::LockAtTarget(const eng::Vec3& p) {
    object()->setRotation(facing(object()->position(), p));
}

void PlayerController::TeleReset() {
    Quorrel::Character* c = character.get();
    if (!c) return;
    if (Quorrel::PuppetLink* p = c->Puppet()) {
        p->setState(Quorrel::PuppetState::Alive);
        p->setMode(Quorrel::PuppetMode::Kinematic);
        // Uses the object's current pose, so Seat calls this only after it has moved and turned
        // the object.
        p->teleport(object()->position(), object()->rotation());
    }
}

void PlayerController::Seat(const eng::Vec3& lookAt) {
    // Comes first: an action left over from the last attempt would otherwise resume and walk the
    // contestant off its seat again.
    stopAllRoutines();
    engine().tweens().killAll(this);
    isRunning = needLookAt = bitten_ = false;
    _teethController = nullptr;
    if (eng::NavAgentComponent* a = agent.get()) {
        // The agent is warped as well as the object, so that it doesn't keep steering from its old
        // place.
        a->warp(defaultPosition);
        a->stop();
    }
    object()->setPosition(defaultPosition);
    LockAtTarget(lookAt);
    target = lookAt;
    if (eng::Animator* a = Ani()) {
        a->rebind();
        a->play("SittingFloor_Idle_1", 0, 0);
    }
    TeleReset();
    if (hitBlood) hitBlood->object()->setActive(false);
    if (deadBlood) deadBlood->setActive(false);
}

void PlayerController::SetOpenTeeth(TeethController& tooth) {
    _teethController = &tooth;
    // Raised before the routine starts, so the turn loop sees a busy contestant from the first
    // moment.
    isRunning = true;
    target = tooth.object()->position();
    startRoutine(CRPlayerAction());
}

eng::Routine PlayerController::walkTo(eng::Vec3 point) {
    eng::NavAgentComponent* a = agent.get();
    if (!a) co_return;
    // On the floor under the point: nothing on the crocodile is walked on.
    a->setDestination({point.x, 0, point.z});
    // Gives the agent a frame to take up the new destination; polled at once, it could still look
    // as if it had arrived.
    co_await eng::wait::nextFrame();
    co_await eng::wait::whilst([this] {
        const eng::NavAgentComponent* walker = agent.get();
        return walker && (walker->remainingDistance() > 0 || walker->hasPath());
    });
}

eng::Routine PlayerController::CRPlayerAction() {
    GameController* game = GameController::I();
    const Def& def = game->def;
    needLookAt = true;
    if (eng::Animator* a = Ani()) a->crossFade("Walking", 0.01f, 0);
    co_await walkTo(target);

    if (eng::Animator* a = Ani()) a->crossFade("SittingFloor_Push_02", 0.15f, 0);
    co_await eng::wait::seconds(def.pushTime);
    if (game->sounds) game->sounds->PlayAt("thump", target);
    TeethController* tooth = _teethController.get();
    // If the tooth is gone the press counts as already used, which isn't a bite, so the contestant
    // walks back and the turn can end.
    const ToothPress press = tooth ? tooth->HideTeeth(game->rules) : ToothPress::AlreadyUsed;
    co_await eng::wait::seconds(def.pressSettle);

    if (press == ToothPress::Bite) {
        bite();
        co_await eng::wait::seconds(def.resultDelay);
        // The result is seen from the human's side: a bitten computer is a win, a bitten human a
        // loss.
        if (isAi)
            game->ReportWin();
        else
            game->ReportLoss(false);
        co_return; // isRunning stays: the turns stop here
    }
    game->UpdateNumber();
    co_await eng::wait::seconds(def.safeReturnDelay);
    if (eng::NavAgentComponent* a = agent.get()) a->setDestination(defaultPosition);
    co_await eng::wait::nextFrame();
    // Up to here the contestant keeps facing the tooth; now it is free to turn for the way back.
    needLookAt = false;
    if (eng::Animator* a = Ani()) a->crossFade("Walking", 0.05f, 0);
    co_await walkTo(defaultPosition);
    if (eng::Animator* a = Ani()) a->crossFade("SittingFloor_Idle_1", 0.1f, 0);
    LockAtTarget(target);
    co_await eng::wait::nextFrame();
    // Must stay the last step, since it lets GameController start the next turn.
    isRunning = false;
}

void PlayerController::bite() {
    GameController* game = GameController::I();
    bitten_ = true;
    if (game->sounds) {
        game->sounds->Play("bite");
        game->sounds->Play("dead");
    }
    Quorrel::Character* c = character.get();
    const eng::SceneObject* body = c ? c->figure()->findDeep("Body") : nullptr;
    const eng::Vec3 at = body ? body->position() : object()->position();
    if (eng::ParticleSystem* spray = hitBlood.get()) {
        spray->object()->setPosition(at);
        spray->object()->setActive(true);
        spray->play();
    }
    if (eng::SceneObject* pool = deadBlood.get()) {
        // BloodPool spreads it from nothing over its spread time.
        pool->setPosition({at.x, 0.01f, at.z});
        pool->setActive(true);
    }
    if (c)
        if (Quorrel::PuppetLink* p = c->Puppet()) p->kill();
    // Needed here because CRPlayerAction returns after a bite without reaching its own counter
    // update.
    game->UpdateNumber();
    if (game->crocodileController) game->crocodileController->SetClose();
    if (UiController* ui = game->uiController.get()) ui->HideTurn(); // the turn is over
}

} // namespace CrocodileDentist
