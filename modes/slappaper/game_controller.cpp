/*
 * Runs the slap scene: it takes the camera through its shots, dresses the contestants, and plays
 * the throw, the hit and the flying scraps. SetUpAttempt puts the scene back to its start, OnPlay
 * brings up the hit button, and OnMeterStopped starts the slap and reports the win. playSlap waits
 * for the arm to come down, throws the tile and hands over to impact. Tweens are grouped by what
 * kills them: the controller for the slap's timer, kSlapId for the slap's movements, the camera
 * object for the camera's moves.
 */
#include "modes/slappaper/game_controller.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "modes/slappaper/ui_controller.h"

namespace SlapPaper {

using Quorrel::Shell;

namespace {

// The slap's timing and reach (seconds, metres).
constexpr const char* kThrowState = "Melee_Overhead"; // the arm high behind the head, then down
constexpr float kThrowRelease = 0.35f;                // s into it: the hand comes down on the tile
constexpr int kPlayerNumber = 67, kOpponentNumber = 218;
constexpr float kTileHop = 0.55f;
constexpr float kTileHopTime = 0.22f;
constexpr float kThrowTime = 0.08f;
constexpr float kTileLift = 0.05f; // the thrown tile lands on top of the other
constexpr int kScraps = 8;
constexpr float kScrapReach = 0.6f;
constexpr float kScrapTime = 0.45f;
constexpr const char* kSlapId = "SlapPaperSlap"; // every tween of the slap, for one kill

} // namespace

eng::SpawnPool* SlapPaper_GameController::Pool() {
    return eng::SpawnPools::global().find(kPoolName);
}

// The tiles' places are noted before a slap has moved them; resetDressing puts them back from
// these values.
void SlapPaper_GameController::onCreate() {
    if (eng::SceneObject* scrap = scrapTemplate.get())
        eng::SpawnPools::global().add(kPoolName, *object()->scene(), *scrap);
    if (eng::SceneObject* tile = targetTile.get()) tileRest_ = tile->localPosition();
    if (eng::SceneObject* held = playerTile.get()) {
        heldParent_ = held->parent();
        heldPosition_ = held->localPosition();
        heldRotation_ = held->localRotation();
    }
}

// The tweens hold raw pointers to the controller and to scene objects, so they have to be stopped
// before those go away.
void SlapPaper_GameController::onDestroy() {
    eng::TweenManager& tweens = engine().tweens();
    tweens.killAll(this);
    tweens.killById(kSlapId);
    if (eng::SceneObject* cam = transMainCamera.get()) tweens.killAll(cam);
    eng::SpawnPools::global().remove(kPoolName);
}

void SlapPaper_GameController::SetUpAttempt() {
    placeCamera(transCame1.get(), 1);
    if (SlapPaper_UiController* u = ui.get()) u->ResetUi();
    despawnPool();
    dressContestants();
    resetDressing();
    stopped_ = false;
    stoppedAngle_ = 0;
}

void SlapPaper_GameController::OnPlay() {
    if (SlapPaper_UiController* u = ui.get()) u->ShowTapToHit();
    moveCamera(transCame2.get(), 2);
}

// A stop outside Play is ignored. The win is reported at once, while the arm is still swinging:
// the tile lands 0.35 + 0.08 = 0.43 s later. The angle is kept for ReportMode and does not change
// the slap.
void SlapPaper_GameController::OnMeterStopped(float angle) {
    if (gameState != GameState::Play) return;
    stopped_ = true;
    stoppedAngle_ = angle;
    moveCamera(transCame3.get(), 3);
    playSlap();
    // Wherever the needle stopped, the slap wins.
    ReportWin();
}

void SlapPaper_GameController::OnReset() {
    despawnPool();
    Shell().LoadingCompleted();
}

// Cuts to the shot without a glide. A move still running is killed first, or it would pull the
// camera away again. With no camera or no shot nothing changes, shot_ included.
void SlapPaper_GameController::placeCamera(const eng::SceneObject* shot, int number) {
    eng::SceneObject* cam = transMainCamera.get();
    if (!cam || !shot) return;
    engine().tweens().killAll(cam);
    cam->setPositionAndRotation(shot->position(), shot->rotation());
    shot_ = number;
}

void SlapPaper_GameController::moveCamera(const eng::SceneObject* shot, int number) {
    eng::SceneObject* cam = transMainCamera.get();
    if (!cam || !shot) return;
    eng::TweenManager& tweens = engine().tweens();
    tweens.killAll(cam);
    shot_ = number;
    // Position and rotation are two tweens of equal length, both keyed to the camera so that one
    // killAll stops the pair.
    tweens.to([cam] { return cam->position(); }, [cam](const eng::Vec3& p) { cam->setPosition(p); },
              shot->position(), {.duration = def.cameraMoveTime, .target = cam});
    // Quaternions take the short way round.
    tweens.to([cam] { return cam->rotation(); }, [cam](const eng::Quat& q) { cam->setRotation(q); },
              shot->rotation(), {.duration = def.cameraMoveTime, .target = cam});
}

// The player in its own skin and outfit, the opponent in a drawn one; both on their
// animation alone (nothing here knocks anyone over).
void SlapPaper_GameController::dressContestants() {
    if (Quorrel::Character* p = player.get()) {
        p->isPlayer = true;
        p->OnOutfitChanged();
        p->SetBibNumber(kPlayerNumber);
    }
    if (Quorrel::Character* o = opponent.get()) {
        o->SetSkin(Shell().GetRandomSkin());
        o->SetBibNumber(kOpponentNumber);
    }
    for (Quorrel::Character* c : {player.get(), opponent.get()})
        if (c) c->RespawnWithoutAnim(c->object()->position(), c->object()->rotation());
}

void SlapPaper_GameController::resetDressing() {
    // A throw still waiting for its release would otherwise go off in the new attempt.
    engine().tweens().killAll(this); // the slap's timer
    engine().tweens().killById(kSlapId);
    for (Quorrel::Character* c : {player.get(), opponent.get()})
        if (c) c->PlayAnimName("Idle");
    if (eng::SceneObject* tile = targetTile.get()) {
        tile->setLocalPosition(tileRest_);
        tile->setLocalEuler({0, 0, 0});
    }
    if (eng::SceneObject* held = playerTile.get()) {
        // The throw cut the tile loose from the hand. The parent goes back first because the saved
        // position and rotation are relative to it.
        held->setParent(heldParent_.get(), false);
        held->setLocalPosition(heldPosition_);
        held->setLocalRotation(heldRotation_);
    }
}

void SlapPaper_GameController::despawnPool() {
    // A scrap's shrinking ends by despawning it, so those tweens are killed before despawnAll to
    // keep a scrap from being returned twice.
    engine().tweens().killById(kSlapId);
    if (eng::SpawnPool* pool = Pool()) pool->despawnAll();
}

// The throw is only scheduled here. Its timer is keyed to the controller, so killAll(this) cancels
// it.
void SlapPaper_GameController::playSlap() {
    eng::TweenManager& tweens = engine().tweens();
    if (Quorrel::Character* p = player.get()) p->PlayAnimNameFromStart(kThrowState);
    // As the hand comes down the tile leaves it and slams flat onto the other.
    tweens.delayedCall(
        kThrowRelease,
        [this] {
            eng::TweenManager& t = engine().tweens();
            eng::SceneObject* held = playerTile.get();
            eng::SceneObject* tile = targetTile.get();
            // Without both tiles there is no flight, but impact still plays the sound.
            if (!held || !tile) return impact();
            held->setParent(nullptr, true);
            // With the target at (0, 0.025, -0.12) the thrown tile comes down at (0.04, 0.075,
            // -0.15). Its centre ends 0.05 higher, just over the tile's thickness of 0.045.
            const eng::Vec3 landing = tile->position() + eng::Vec3(0.04f, kTileLift, -0.03f);
            t.to([held] { return held->position(); }, [held](const eng::Vec3& p) { held->setPosition(p); },
                 landing,
                 {.duration = kThrowTime, .ease = eng::Ease::InQuad, .id = kSlapId, .onComplete = [this] {
                      impact();
                  }});
            t.to([held] { return held->rotation(); }, [held](const eng::Quat& q) { held->setRotation(q); },
                 eng::eulerDegrees({0, 12, 0}),
                 {.duration = kThrowTime, .ease = eng::Ease::Linear, .id = kSlapId});
        },
        false, this);
}

// The hit lands: the tile hops and flips over, scraps of paper fly, and the slap sounds.
void SlapPaper_GameController::impact() {
    eng::TweenManager& t = engine().tweens();
    if (sounds) sounds->Play("slap");
    eng::SceneObject* tile = targetTile.get();
    if (!tile) return;
    const eng::Vec3 rest = tileRest_;
    // The thrown tile takes the other's place on the ground as it jumps away.
    if (eng::SceneObject* held = playerTile.get(); held && !held->parent()) {
        // Undoes the lift added to the landing point: 0.075 - 0.05 = 0.025, the height at which
        // the other tile rested.
        const eng::Vec3 ground = held->position() - eng::Vec3(0, kTileLift, 0);
        t.to([held] { return held->position(); }, [held](const eng::Vec3& p) { held->setPosition(p); },
             ground, {.duration = kTileHopTime * 0.5f, .ease = eng::Ease::OutQuad, .id = kSlapId});
    }
    auto setY = [tile, rest](float y) { tile->setLocalPosition({rest.x, y, rest.z}); };
    // The hop takes 0.11 s up and 0.11 s down, with y going from 0.025 to 0.575 and back. The flip
    // below lasts the whole 0.22 s, so the half turn ends as the tile comes down.
    t.sequence({.id = kSlapId})
        .append(
            t.tweenValue(rest.y, rest.y + kTileHop, kTileHopTime * 0.5f, setY, {.ease = eng::Ease::OutQuad}))
        .append(
            t.tweenValue(rest.y + kTileHop, rest.y, kTileHopTime * 0.5f, setY, {.ease = eng::Ease::InQuad}));
    t.tweenValue(0.0f, 180.0f, kTileHopTime,
                 [tile](float a) {
                     tile->setLocalEuler({a, 0, 0});
                 },
                 {.ease = eng::Ease::Linear, .id = kSlapId});
    eng::SpawnPool* pool = Pool();
    if (!pool) return;
    eng::Random& random = eng::Random::global();
    const eng::Vec3 from = tile->position();
    for (int i = 0; i < kScraps; ++i) {
        eng::SceneObject* scrap =
            pool->spawn(from, eng::eulerDegrees({random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), 0}));
        // The scraps leave 45 degrees apart, each shifted by up to 15 either way, so neighbours
        // keep at least 15 degrees between them. Scrap 2 flies out somewhere between 75 and 105
        // degrees.
        const float a = glm::radians(360.0f * static_cast<float>(i) / kScraps + random.range(-15.0f, 15.0f));
        const eng::Vec3 to =
            from + eng::Vec3(std::cos(a) * kScrapReach, random.range(0.3f, 0.7f), std::sin(a) * kScrapReach);
        // A scrap used in an earlier slap was shrunk to 0 before it went back to the pool, so its
        // size is set again.
        scrap->setLocalScale(eng::Vec3(1));
        t.to([scrap] { return scrap->position(); }, [scrap](const eng::Vec3& p) { scrap->setPosition(p); },
             to, {.duration = kScrapTime, .ease = eng::Ease::OutCubic, .id = kSlapId});
        t.to([scrap] { return scrap->localScale(); },
             [scrap](const eng::Vec3& s) { scrap->setLocalScale(s); }, eng::Vec3(0),
             {.duration = kScrapTime, .ease = eng::Ease::InQuad, .id = kSlapId, .onComplete = [scrap] {
                  // Only the shrinking tween gives the scrap back, so it is returned once. The
                  // pool is looked up anew because it may have been removed by then.
                  if (eng::SpawnPool* p = Pool()) p->despawn(scrap);
              }});
    }
}

Quorrel::ModePlayer SlapPaper_GameController::ReportedPlayer() const {
    return {.alive = true, .position = player ? player->object()->position() : eng::Vec3(0)};
}

void SlapPaper_GameController::ReportMode(eng::Json& mode) const {
    const eng::SceneObject* cam = transMainCamera.get();
    const eng::Vec3 p = cam ? cam->position() : eng::Vec3(0);
    mode["shot"] = shot_;
    const eng::SceneObject* shot = shot_ == 1   ? transCame1.get()
                                   : shot_ == 2 ? transCame2.get()
                                                : transCame3.get();
    // Settled means within a millimetre of the shot's position; the rotation is not compared.
    const bool settled = cam && shot && glm::distance(cam->position(), shot->position()) < 1e-3f;
    mode["camera"] = {{"position", {p.x, p.y, p.z}}, {"settled", settled}};
    const SlapPaper_UiController* u = ui.get();
    // MakeRandomPlayer picks its clicks from the keys tapToHit and meter.running, so renaming them
    // here would leave it without a click.
    mode["tapToHit"] = u && u->TapToHitShown();
    mode["meter"] = {{"shown", u && u->MeterShown()},
                     {"angle", u ? u->NeedleAngle() : 0.0f},
                     {"running", u && u->NeedleRunning()},
                     {"limit", def.needleLimit}};
    // The key is present only from the stop until the next set-up, which tells a needle stopped at
    // 0 from one not stopped yet.
    if (stopped_) mode["meter"]["stoppedAt"] = stoppedAngle_;
}

} // namespace SlapPaper
