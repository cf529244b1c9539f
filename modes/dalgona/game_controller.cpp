/*
 * Runs one attempt at a candy. SetUpAttempt resets the state, OnPlay starts the clock, and
 * onUpdate drags the needle's tip after the pointer. The tip's touches come back through
 * OnTouchPath, which leads to RemovePiece and at winShare to Win, or through OnTouchStar, which
 * leads to Crack. isPlaying gates all of this: a win, a break or the end of the time clears it,
 * and the other two then do nothing. canPress also shuts out dragging and touches while the needle
 * travels back to rest.
 */
#include "modes/dalgona/game_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "modes/dalgona/aim_cursor.h"

namespace Dalgona_Candy {

using Quorrel::Shell;

namespace {

// This lift gives TurnNeedle a direction at set-up, straight up. After a crack the tip goes to the
// start point itself, without the lift.
constexpr float kNeedleRestLift = 1.0f / 3.0f; // metres above the start point at set-up
constexpr float kCrackInFront = 0.033f;        // crack decals sit on the plate's face
constexpr float kPuffInFront = 0.06f;          // crumbs start in front of the plate
constexpr float kSoundOneDelay = 0.1f;         // seconds between two crumbles of one clip
constexpr float kWinSlide = 5;                 // metres along x
constexpr float kWinSeconds = 1;
const float kCrumblePitches[] = {1, 0.85f, 1.2f};
const char* const kCrackSounds[] = {"crack_1", "crack_2", "crack_3"};

} // namespace

void DalgonaCandy_GameController::SetUpAttempt() {
    alreadyShowTutorial = Shell().GetInt(kTutorialKey, 0) > 0;
    timeLeft = def.timeLimit;
    warned_ = false;

    isPress = false;
    canPress = true;
    if (eng::SceneObject* tip = transformPaperCutter.get()) {
        // A return tween left over from the last attempt would go on moving the tip after it is
        // placed below.
        engine().tweens().killAll(tip);
        if (transformStartPoint)
            tip->setPosition(transformStartPoint->position() + eng::Vec3(0, kNeedleRestLift, 0));
    }
    TurnNeedle();
    if (aimCursor) aimCursor->Teleport();

    currentPrice = 0;
    SetProgress();
    if (TextProgress) TextProgress->text = "0%";
    distance = transformCamera ? glm::length(transformCamera->position()) : 0;
    isPlaying = false;

    const int count = int(Candies.size());
    // A number outside the list means a draw: with four candies, 2 picks the third, while -1 or 4
    // draws one of 0 to 3.
    candyIndex = def.candy >= 0 && def.candy < count ? def.candy : eng::Random::global().range(0, count);
    for (int i = 0; i < count; ++i)
        if (Candies[i]) Candies[i]->object()->setActive(i == candyIndex);
    currentCandy = count > 0 ? Candies[candyIndex] : nullptr;
    // Stays 0 when there is no candy, which keeps Progress at 0 and makes OnCheat do nothing.
    totalPiece = 0;
    if (DalgonaCandy_CandyController* c = currentCandy.get()) {
        c->Init();
        cracks = c->cracks;
        totalPiece = c->PieceCount();
    }
    if (particle) particle->clear();
}

void DalgonaCandy_GameController::OnReady() {
    if (handTutorial) handTutorial->setActive(false);
    if (Shell().IsHudShown() && sounds) sounds->PlayMusic("music");
}

void DalgonaCandy_GameController::OnPlay() {
    isPlaying = true;
    if (!alreadyShowTutorial) {
        if (handTutorial) handTutorial->setActive(true);
        // Stored as the hint appears, not when the player reacts to it, so an attempt abandoned
        // early does not bring it back.
        Shell().SetInt(kTutorialKey, 1);
        alreadyShowTutorial = true;
    }
    startRoutine(CRClock());
}

void DalgonaCandy_GameController::OnReset() {
    // Besides blocking touches, this lets CRClock end without a loss when it next checks the flag.
    isPlaying = false;
    Shell().LoadingCompleted();
}

void DalgonaCandy_GameController::OnCheat() {
    // Only a running match can be won; the count stops at the whole groove.
    if (!isPlaying || totalPiece <= 0) return;
    // One short of the whole, because RemovePiece adds the last one: of 40 pieces the count goes
    // to 39, then 40, and the win follows the same path as a real cut.
    currentPrice = totalPiece - 1;
    RemovePiece(transformPaperCutter ? transformPaperCutter->position() : eng::Vec3(0));
}

eng::Vec3 DalgonaCandy_GameController::PointerOnCandy(eng::Vec2 pixels) const {
    const eng::Camera* cam = cameraMain.get();
    if (!cam) return eng::Vec3(kCandyPlaneX, 0, 0);
    const eng::Ray ray = cam->screenPointToRay(pixels);
    // Where the ray meets the candy's plane, so the needle stays under the finger; a ray
    // along the plane falls back to the camera's distance.
    if (std::fabs(ray.direction.x) > 1e-5f) {
        // Solves origin.x + t * direction.x = kCandyPlaneX. From the scene's camera at x = -2.49,
        // a ray straight along x gives t = 3.6. A t of zero or less means the plane is not ahead
        // of the camera, and the fallback is used.
        const float t = (kCandyPlaneX - ray.origin.x) / ray.direction.x;
        if (t > 0) return ray.at(t);
    }
    return ray.at(distance);
}

void DalgonaCandy_GameController::onUpdate(float) {
    // A finger held down through the needle's return does not pick it up again: ReturnNeedle has
    // cleared isPress, and only a new press sets it.
    if (!isPlaying || !canPress) return;
    eng::SceneObject* tip = transformPaperCutter.get();
    if (!tip) return;
    const eng::Input& in = engine().input();
    if (in.pointerPressed()) {
        if (handTutorial) handTutorial->setActive(false);
        isPress = true;
        // Keeps the gap between finger and tip, so the needle does not jump to the finger.
        // Pressing at y = -1.0 with the tip at -1.4 gives 0.4; moving the finger to -0.5 then puts
        // the tip at -0.9.
        offset = PointerOnCandy(in.pointerPosition()) - tip->position();
    }
    if (isPress && in.pointerHeld()) {
        const eng::Vec3 p = PointerOnCandy(in.pointerPosition());
        // x is pinned to the plane, even if the pointer's point came from the fallback and lies
        // off it.
        tip->setPosition({kCandyPlaneX, p.y - offset.y, p.z - offset.z});
        TurnNeedle();
    }
    if (in.pointerReleased()) isPress = false;
}

void DalgonaCandy_GameController::TurnNeedle() {
    eng::SceneObject* pivot = transformBlade_Pivot.get();
    if (!pivot || !transformPaperCutter || !transformStartPoint) return;
    // The needle points from its start point to the tip. Closer than 0.1 mm there is no usable
    // direction, so the last rotation is kept.
    const eng::Vec3 along = transformPaperCutter->position() - transformStartPoint->position();
    // The needle lies in the candy's plane; its up faces the camera so the turn never
    // degenerates when it points straight up.
    if (glm::length(along) > 1e-4f) pivot->setRotation(eng::lookRotation(along, {-1, 0, 0}));
}

void DalgonaCandy_GameController::OnTouchPath(eng::SceneObject& piece) {
    // A needle on its way back to rest cuts nothing.
    if (!isPlaying || !canPress) return;
    DalgonaCandy_Piece* p = piece.get<DalgonaCandy_Piece>();
    // A piece that is used up is ignored, so a repeated touch cannot count it twice.
    if (!p || p->live <= 0) return;
    p->live -= 1;
    if (p->live > 0) return;
    const eng::Vec3 at = piece.position();
    piece.setActive(false);
    RemovePiece(at);
}

void DalgonaCandy_GameController::OnTouchStar(const eng::Vec3& at) {
    if (!isPlaying || !canPress) return;
    Crack(at);
}

void DalgonaCandy_GameController::SetProgress() {
    const float fill = std::min(1.0f, Progress());
    if (myProgress) myProgress->fillAmount = fill;
    // The cast drops the fraction: 19 of 40 pieces is 0.475 and reads 47.
    if (TextProgress) TextProgress->text = std::to_string(int(fill * 100));
}

void DalgonaCandy_GameController::RemovePiece(const eng::Vec3& at) {
    if (!isPlaying) return;
    if (eng::ParticleSystem* ps = particle.get()) {
        ps->object()->setPosition(at - eng::Vec3(kPuffInFront, 0, 0));
        ps->play();
    }
    ++currentPrice;
    SetProgress();
    // The share is compared, not the count: with 50 pieces and a winShare of 0.95, 47 (0.94) is
    // not enough and 48 (0.96) wins. Win clears isPlaying, yet the crumble below still sounds for
    // the last cut.
    if (Progress() >= def.winShare) Win();
    const float pitch = kCrumblePitches[eng::Random::global().range(0, int(std::size(kCrumblePitches)))];
    if (sounds) sounds->PlayOne("crumble", kSoundOneDelay, pitch);
}

void DalgonaCandy_GameController::Crack(const eng::Vec3& at) {
    DalgonaCandy_CandyController* candy = currentCandy.get();
    if (!isPlaying || !candy) return;
    candy->crackIndex += 1;
    // The index is one less than the number of cracks, so it is 0 for the first and picks both the
    // sound and the decal. Past the end of the lists the last sound repeats and no decal is shown.
    const int k = candy->crackIndex;
    if (sounds) sounds->Play(kCrackSounds[std::min(k, int(std::size(kCrackSounds)) - 1)]);
    if (k < int(cracks.size()))
        if (eng::SceneObject* decal = cracks[size_t(k)].get()) {
            // The touch's bearing around the candy's centre, which rolls the decal to match. A
            // touch straight above the centre gives a = 90 and a roll of 90; one straight along +z
            // gives 0 and 180.
            const float a = std::atan2(at.y, at.z) * 180.0f / 3.14159265f;
            decal->setActive(true);
            decal->setPosition({kCandyPlaneX - kCrackInFront, at.y, at.z});
            decal->setEuler({0, 90, 180 - a});
        }
    // With cracksToBreak at 3 this holds from k = 2, the third crack.
    if (k >= def.cracksToBreak - 1) {
        isPlaying = false;
        gameState = GameState::End;
        BreakCandy();
        startRoutine(CRLoseAfter(def.loseDelay));
    }
    ReturnNeedle();
}

void DalgonaCandy_GameController::ReturnNeedle() {
    isPress = false;
    canPress = false;
    eng::SceneObject* tip = transformPaperCutter.get();
    if (!tip || !transformStartPoint) {
        // With nothing to move, no tween would ever complete, so input is opened again at once.
        canPress = true;
        return;
    }
    // The callbacks run on later frames, when either object may be gone, so they hold references
    // that they can test.
    eng::Ref<DalgonaCandy_GameController> self(this);
    eng::Ref<eng::SceneObject> tipRef(tip);
    // Input stays shut until onComplete. The tip is named as the target so that killAll in
    // SetUpAttempt can stop the tween.
    engine().tweens().to([tipRef] { return tipRef ? tipRef->position() : eng::Vec3(0); },
                         [self, tipRef](const eng::Vec3& p) {
                             if (!tipRef) return;
                             tipRef->setPosition(p);
                             if (self) self->TurnNeedle();
                         },
                         transformStartPoint->position(),
                         {.duration = def.returnSeconds, .target = tip, .onComplete = [self] {
                              if (self) self->canPress = true;
                          }});
}

void DalgonaCandy_GameController::BreakCandy() {
    if (DalgonaCandy_CandyController* c = currentCandy.get()) c->BreakCandy(eng::Random::global());
}

void DalgonaCandy_GameController::Win() {
    DalgonaCandy_CandyController* candy = currentCandy.get();
    if (!isPlaying || !candy) return;
    candy->HideLayers();
    if (!candy->physics.empty() && candy->physics[0]) candy->physics[0]->Break(eng::Random::global());
    if (eng::SceneObject* inner = candy->transformInner.get()) {
        // One turn about z while it slides away along x, both linear over a second.
        const eng::Vec3 from = inner->position();
        const eng::Quat turnFrom = inner->rotation();
        eng::Ref<eng::SceneObject> ref(inner);
        // Each step is worked out from the starting pose, so no error builds up: at t = 0.5 the
        // shape is 2.5 m farther along x and has made half a turn.
        engine().tweens().tweenValue(0.0f, 1.0f, kWinSeconds,
                                     [ref, from, turnFrom](float t) {
                                         if (!ref) return;
                                         ref->setPositionAndRotation(
                                             from + eng::Vec3(kWinSlide * t, 0, 0),
                                             eng::angleAxisDegrees(360 * t, {0, 0, 1}) * turnFrom);
                                     },
                                     {.ease = eng::Ease::Linear, .target = inner});
    }
    isPlaying = false;
    gameState = GameState::End;
    startRoutine(CRWinAfter(def.winDelay));
}

eng::Routine DalgonaCandy_GameController::CRClock() {
    timeLeft = def.timeLimit;
    ShowClock();
    while (timeLeft > 0 && isPlaying) {
        co_await eng::wait::nextFrame();
        // The match may have been won, broken or reset during the wait, so the flag is checked
        // again before any time is taken off.
        if (!isPlaying) co_return;
        CountDown(engine().time().deltaTime);
        // Sounds once per attempt, since SetUpAttempt clears the flag. With the default numbers
        // that is 24 s into play.
        if (!warned_ && timeLeft <= def.warningAt) {
            warned_ = true;
            if (sounds) sounds->Play("warning");
        }
    }
    // A match that ended in another way is reported, if at all, by the code that ended it.
    if (!isPlaying) co_return;
    // Out of time: the candy breaks and the match is over at once (no cut counts after).
    isPlaying = false;
    gameState = GameState::End;
    BreakCandy();
    co_await eng::wait::seconds(def.loseDelay);
    ReportLoss(false);
}

eng::Routine DalgonaCandy_GameController::CRLoseAfter(float seconds) {
    // Waits in real time, while the waits after a win or a time-out use game time.
    co_await eng::wait::realSeconds(seconds);
    ReportLoss(false);
}

eng::Routine DalgonaCandy_GameController::CRWinAfter(float seconds) {
    co_await eng::wait::seconds(seconds);
    ReportWin();
}

Quorrel::ModePlayer DalgonaCandy_GameController::ReportedPlayer() const {
    return {.alive = !Broken(),
            .position = transformPaperCutter ? transformPaperCutter->position() : eng::Vec3(0)};
}

void DalgonaCandy_GameController::ReportMode(eng::Json& mode) const {
    const eng::Vec3 tip = transformPaperCutter ? transformPaperCutter->position() : eng::Vec3(0);
    mode["candy"] = currentCandy ? currentCandy->object()->name() : std::string();
    mode["progress"] = Progress();
    mode["progressText"] = TextProgress ? TextProgress->text : std::string();
    mode["piecesRemoved"] = currentPrice;
    mode["totalPieces"] = totalPiece;
    mode["cracks"] = CrackCount();
    mode["isPlaying"] = isPlaying;
    mode["canPress"] = canPress;
    mode["isPress"] = isPress;
    mode["needleTip"] = {tip.x, tip.y, tip.z};
    if (const eng::Camera* cam = cameraMain.get()) {
        const eng::Vec3 s = cam->worldToScreenPoint(tip);
        const eng::Vec2 size = cam->screenSize();
        // Given as shares of the screen, the form in which the random player places its finger.
        mode["needleTipScreen"] = {s.x / size.x, s.y / size.y};
    }
    mode["handTutorial"] = handTutorial && handTutorial->activeSelf();
}

} // namespace Dalgona_Candy
