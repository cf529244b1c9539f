/*
 * Runs one contestant from seating to the end of its pull. Init cancels whatever an earlier round
 * left running, then restores the figure. Shoot starts a routine that raises the revolver, waits
 * for the player's button or the opponent's timer, and asks the controller's rules whether the
 * pull fires. A shot stops play, knocks the ragdoll's head aside and reports the result; an empty
 * pull updates the turn and ends in the relief animation.
 */
#include "modes/roulette/player_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "modes/roulette/anim_name.h"
#include "modes/roulette/game_controller.h"

namespace RussianRoulette {

void PlayerController::Init(bool player) {
    // A pull still waiting from the last round would otherwise resume and be counted in the new
    // one.
    stopAllRoutines();
    engine().tweens().killAll(this);
    isLive = true;
    isPlayer = player;
    if (revolver) revolver->setActive(false);
    if (fxBlood) fxBlood->object()->setActive(false);
    if (fxBlood2) fxBlood2->setActive(false);
    Quorrel::Character* c = character.get();
    if (!c) return;
    c->isPlayer = player;
    object()->setRotation(eng::eulerDegrees({0, player ? 0.0f : 180.0f, 0}));
    c->RespawnWithoutAnim(object()->position(), object()->rotation());
    attachHeadWatch();
    if (eng::Animator* a = c->animator()) {
        a->rebind();
        a->play(AnimName::Idle, 0, 0);
    }
}

// The ragdoll's head body hears the ground; made once the ragdoll exists.
void PlayerController::attachHeadWatch() {
    // Init calls this each time, so a watch already made is kept; if the puppet is not there yet,
    // nothing is set and the next Init tries again.
    if (headHitGround) return;
    Quorrel::PuppetLink* p = character ? character->Puppet() : nullptr;
    eng::SceneObject* head = p ? p->muscleObject(kHeadMuscle) : nullptr;
    if (!head) return;
    headHitGround = head->get<HeaderHitGround>();
    if (!headHitGround) headHitGround = head->add<HeaderHitGround>();
    headHitGround->fxTemplate = fxBlood2;
}

void PlayerController::Shoot() {
    startRoutine(CRShoot());
}

void PlayerController::PlayAnimSound() {
    if (revolver) revolver->setActive(false);
    if (eng::Animator* a = character ? character->animator() : nullptr) a->play(AnimName::Happy, 0, 0);
}

eng::Routine PlayerController::CRShoot() {
    GameController* game = GameController::I();
    eng::Animator* a = character ? character->animator() : nullptr;
    if (a) a->crossFade(AnimName::Gun, 0.1f, 0, 0);
    if (revolver) revolver->setActive(true);
    // isWaitUser must be true by the time this is reached, or the player's pull goes off without
    // waiting for the button.
    if (isPlayer)
        co_await eng::wait::whilst([] {
            const GameController* g = GameController::I();
            return g && g->isWaitUser;
        });
    else
        co_await eng::wait::seconds(game->def.opponentAim);
    if (a) a->play(AnimName::Shoot, 0, 0);
    // Pull also counts an empty pull, so it is asked once per turn.
    if (game->rules.Pull(isPlayer)) {
        shot();
        co_await eng::wait::endOfFrame();
        if (Quorrel::PuppetLink* p = character ? character->Puppet() : nullptr) {
            const eng::Vec3 head = p->musclePosition(kHeadMuscle);
            // Along the contestant's own left, so the two, seated face to face, are flung in
            // opposite directions.
            const eng::Vec3 push = -object()->right();
            p->hitMuscle(kHeadMuscle, 10, push * game->def.headForce, head);
            if (fxBlood) {
                fxBlood->object()->setPosition(head);
                fxBlood->object()->setActive(true);
                fxBlood->play();
            }
        }
        if (game->sounds) game->sounds->Play("gunShoot1");
        game->OnContestantShot(*this);
        co_await eng::wait::seconds(game->def.resultDelay);
        if (isPlayer)
            game->ReportLoss(false);
        else
            game->ReportWin();
        co_return;
    }
    game->PlayWinSound();
    if (game->sounds) game->sounds->Play("gunShoot2");
    game->UpdateTurn();
    co_await eng::wait::seconds(game->def.happyDelay);
    PlayAnimSound();
}

void PlayerController::shot() {
    GameController* game = GameController::I();
    game->isPlaying = false;
    isLive = false;
    if (revolver) revolver->setActive(false);
    if (Quorrel::PuppetLink* p = character ? character->Puppet() : nullptr) p->kill();
}

} // namespace RussianRoulette
