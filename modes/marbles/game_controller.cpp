/*
 * Runs a match as a loop of turns: SetPlayerTurn takes a marble from a side's hand and readies it,
 * CountMarble puts a shot on the field, and NextTurn passes the turn on once the field lies still.
 * Success pays the whole field to one side and empties it. The hands, curMarble and activeMarbles
 * are the state these steps share. The match ends when a side must start a turn with an empty hand
 * or when the clock runs out, and both ways go through End, which acts once because Win and Lose
 * check gameState first. Routines that wait check gameState again when they wake.
 */
#include "modes/marbles/game_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "modes/marbles/input_manager.h"
#include "modes/marbles/marble_controller.h"
#include "modes/marbles/player_controller.h"

namespace ShootingMarble {

namespace {

constexpr int kPlayerGuard = 0, kEnemyGuard = 1;

// Draws each axis on its own, so the result lies anywhere in the box between lo and hi, not on the
// line joining them.
eng::Vec3 uniform(eng::Random& random, const eng::Vec3& lo, const eng::Vec3& hi) {
    return {random.range(lo.x, hi.x), random.range(lo.y, hi.y), random.range(lo.z, hi.z)};
}

// The count is lime from 2 up and red at 1 or 0, to warn that the hand is nearly empty.
std::string handText(int n) {
    return "YOUR MARBLE: <color=" + std::string(n > 1 ? "lime" : "red") + ">" + std::to_string(n) +
           "</color>";
}

} // namespace

// --- set-up

void GameController::SetUpAttempt() {
    if (input) input->ResetInput();
    eng::TweenManager& tweens = engine().tweens();
    timeLeft = def.gameDuration;
    if (tutorial) tutorial->setActive(false);
    if (camTarget && startPosition) camTarget->setPosition(startPosition->position());
    readyToShoot = true;
    playerTurn = false;
    playerScore = enemyScore = def.marbleNumber;
    collectTime = 0;
    turn = collections = 0;
    waitingForRest = false;
    nextTurn_ = {};
    // The fade is killed before the object is hidden, so an old pop-up can't go on changing the
    // alpha in the new attempt.
    if (marbleAddScore) tweens.killAll(marbleAddScore.get()), marbleAddScore->object()->setActive(false);
    for (PlayerController* c : {player.get(), enemy.get()})
        if (c) c->Init();
    if (guards) guards->Init();
    deathCamOn = false;
    // A camera move left over from the last ending would fight the placement at the end of this
    // method, so it is killed first.
    if (camera) tweens.killAll(camera->object());
    if (imageYourTurn) tweens.killAll(imageYourTurn.get()), imageYourTurn->object()->setActive(false);
    HideMarbles(marblePlayerPool);
    HideMarbles(marbleEnemyPool);
    RefreshText();
    activeMarbles.clear();
    curMarble = nullptr;
    // Puts the camera at the rig at once instead of a frame later. It needs deathCamOn cleared and
    // camTarget already moved to the start, both done above.
    onLateUpdate(0);
}

void GameController::HideMarbles(std::vector<eng::Ref<MarbleController>>& pool) {
    for (auto& m : pool)
        if (m) m->Hide();
}

void GameController::RefreshText() {
    if (textMarbleScore) textMarbleScore->text = handText(playerScore);
    if (textEnemyScore) textEnemyScore->text = std::to_string(enemyScore);
}

void GameController::OnPlay() {
    // This is a full turn start, so it already takes a marble: with a marbleNumber of 10 the hand
    // shows 9 during the first turn.
    SetPlayerTurn(true);
    // The first turn shows the hint rather than the banner.
    if (tutorial) tutorial->setActive(true);
    if (imageYourTurn)
        engine().tweens().killAll(imageYourTurn.get()), imageYourTurn->object()->setActive(false);
}

// Shoots the current marble with a force from the winning range, the same draw the opponent uses
// for its planned hits. Outside the player's turn it does nothing.
void GameController::OnCheat() {
    if (gameState != GameState::Play || !playerTurn) return;
    if (MarbleController* m = curMarble.get()) m->Shoot(GetForceWin());
}

// --- turns

void GameController::ShowBanner() {
    eng::CanvasGroup* g = imageYourTurn.get();
    if (!g) return;
    eng::TweenManager& tweens = engine().tweens();
    // An earlier fade still running would hide the banner through its onComplete, in the middle of
    // the new showing.
    tweens.killAll(g);
    g->object()->setActive(true);
    g->alpha = 1;
    // The callback runs seconds later, so it holds a Ref it can test rather than the bare pointer.
    eng::Ref<eng::CanvasGroup> ref(g);
    tweens.to(&g->alpha, 0.0f,
              {.duration = kBannerSeconds, .ease = eng::Ease::InExpo, .target = g, .onComplete = [ref] {
                   if (ref) ref->object()->setActive(false);
               }});
}

// Reuses the first inactive marble of the side's pool and clones a random template only when all
// are in use, so the pool grows to the largest number needed at once. Returns null when there are
// no templates or the clone has no MarbleController, and callers must check for that.
MarbleController* GameController::FreeMarble(bool isPlayer) {
    auto& pool = isPlayer ? marblePlayerPool : marbleEnemyPool;
    for (auto& m : pool)
        if (m && !m->object()->activeSelf()) return m.get();
    const auto& templates = isPlayer ? marblePlayerTemplates : marbleEnemyTemplates;
    if (templates.empty()) {
        eng::log::warn("marbles: no marble template for the {}; the turn has no marble",
                       isPlayer ? "player" : "opponent");
        return nullptr;
    }
    // The index relies on the integer range leaving out its upper end: three templates give 0, 1
    // or 2.
    const eng::SceneObject* t = templates[size_t(eng::Random::global().range(0, int(templates.size())))];
    eng::SceneObject* o = object()->scene()->instantiate(*t);
    o->setActive(false);
    auto* m = o->get<MarbleController>();
    if (m) pool.push_back(m);
    return m;
}

// Starts a turn for one side, or ends the match if that side has nothing left to shoot. Once the
// time is out no turn starts, and onUpdate decides the match by the hands instead.
void GameController::SetPlayerTurn(bool playersTurn) {
    if (timeLeft <= 0) return;
    if (playersTurn) ShowBanner();
    readyToShoot = true;
    if (playersTurn) {
        // The hand is tested before it is charged, so the last marble still gets its shot: a hand
        // of 1 drops to 0 and the turn goes on. The loss comes only if the hand is still 0 when
        // the player's next turn starts, and a collection in between can prevent it.
        if (playerScore <= 0) return Lose();
        --playerScore;
    } else {
        if (enemyScore <= 0) return Win();
        --enemyScore;
    }
    RefreshText();
    playerTurn = playersTurn;
    ++turn;
    curMarble = FreeMarble(playersTurn);
    MarbleController* m = curMarble.get();
    if (!m) return;
    const eng::SceneObject* side = playersTurn ? playerCollectPosition.get() : enemyCollectPosition.get();
    const eng::Vec3 start = startPosition ? startPosition->position() : eng::Vec3(0);
    m->goalRestSeconds = def.goalRestSeconds;
    m->Init(side ? side->position() : start, start, playersTurn);
    // Comes last because the routine shoots curMarble, which must be chosen and initialised by
    // then.
    if (!playersTurn) startRoutine(CREnemyShot());
}

eng::Routine GameController::CREnemyShot() {
    if (gameState != GameState::Play) co_return;
    eng::Random& random = eng::Random::global();
    co_await eng::wait::seconds(random.range(kEnemyAimMin, kEnemyAimMax));
    // The match can end while the opponent aims, and a shot after that would disturb the ending.
    if (gameState != GameState::Play) co_return;
    // Picks a planned hit or a random shot: with enemyWinPercentage at 30, a draw below 30 takes a
    // winning force and the rest use the wider enemy range.
    const eng::Vec3 force = random.range(0, 100) < static_cast<int>(def.enemyWinPercentage)
                                ? GetForceWin()
                                : uniform(random, def.minEnemyForce, def.maxEnemyForce);
    if (MarbleController* m = curMarble.get()) m->Shoot(force);
}

eng::Vec3 GameController::GetForceWin() {
    return uniform(eng::Random::global(), def.minForceWin, def.maxForceWin);
}

// Replaces a pending hand-over and restarts its delay. Two calls in a row therefore flip the turn
// once; two routines side by side would flip it twice and give it back to the same side.
void GameController::NextTurn() {
    if (nextTurn_) stopRoutine(nextTurn_);
    nextTurn_ = startRoutine(CRNextTurn());
}

// An empty field counts as at rest, and so do references whose marble is gone, so neither can hold
// up the next turn.
bool GameController::AnyMarbleMoving() const {
    return std::any_of(activeMarbles.begin(), activeMarbles.end(),
                       [](const eng::Ref<MarbleController>& m) { return m && m->Moving(); });
}

// Waits timeToNextTurn first, then checks frame by frame until no marble on the field moves. The
// fixed delay comes before the first check, so a shot has time to get going.
eng::Routine GameController::CRNextTurn() {
    co_await eng::wait::seconds(def.timeToNextTurn);
    waitingForRest = true;
    while (AnyMarbleMoving())
        co_await eng::wait::nextFrame();
    waitingForRest = false;
    // Cleared before the new turn starts, so the handle never names a routine that has already
    // finished its wait.
    nextTurn_ = {};
    if (gameState != GameState::Play) co_return;
    SetPlayerTurn(!playerTurn);
}

void GameController::CountMarble(MarbleController& marble) {
    activeMarbles.push_back(&marble);
    // Besides marking the shot as made, this switches the camera rig from the start position to
    // following curMarble.
    readyToShoot = false;
}

// --- collecting

void GameController::ShowAddScore(int n) {
    eng::CanvasGroup* g = marbleAddScore.get();
    if (!g) return;
    if (textMarbleAddScore)
        textMarbleAddScore->text = "<color=lime>+" + std::to_string(n) + "</color> MARBLE";
    eng::TweenManager& tweens = engine().tweens();
    // Stops an earlier pop-up, whose closing callback would otherwise hide this one early. The new
    // one takes 0.5 s to appear and 2 s to fade, 2.5 s in all.
    tweens.killAll(g);
    g->object()->setActive(true);
    g->alpha = 0;
    eng::Ref<eng::CanvasGroup> ref(g);
    tweens.sequence({.target = g})
        .append(tweens.to(&g->alpha, 1.0f, {.duration = kPopIn, .target = g}))
        .append(tweens.to(&g->alpha, 0.0f, {.duration = kPopOut, .ease = eng::Ease::InExpo, .target = g}))
        .appendCallback([ref] {
            if (ref) ref->object()->setActive(false);
        });
}

// Gives every marble on the field to one side, whoever shot it: with 3 on the field, a hand of 4
// becomes 7. The field is emptied at the end, so a second call before another shot pays nothing.
void GameController::Success(bool isPlayer) {
    if (gameState != GameState::Play) return;
    // Set before the empty-field check, so the camera goes back to the start even when there is
    // nothing to collect.
    readyToShoot = true;
    if (activeMarbles.empty()) return;
    collectTime = 0;
    const int n = static_cast<int>(activeMarbles.size());
    if (isPlayer) {
        playerScore += n;
        ShowAddScore(n);
        if (sounds) sounds->Play("collect");
    } else {
        enemyScore += n;
        if (sounds) sounds->Play("lost");
    }
    ++collections;
    RefreshText();
    const eng::SceneObject* side = isPlayer ? playerCollectPosition.get() : enemyCollectPosition.get();
    const eng::Vec3 to = side ? side->position() : eng::Vec3(0);
    // Adds up the times the marbles return, so three of 0.5 s make 1.5 s. onUpdate counts the sum
    // down and holds back the time-out result until it is used up.
    for (auto& m : activeMarbles)
        if (m) collectTime += m->Collect(to);
    activeMarbles.clear();
}

// --- every frame

void GameController::onUpdate(float dt) {
    collectTime -= dt;
    // CountDown stands before the collectTime test, so it is called on each playing frame, also
    // during a collection. Only the verdict waits.
    if (gameState == GameState::Play && CountDown(dt) && collectTime <= 0) {
        readyToShoot = true;
        // A tie counts against the player: 5 to 5 is a loss.
        if (enemyScore < playerScore)
            Win();
        else
            Lose();
    }
    if (engine().input().pointerPressed() && tutorial) tutorial->setActive(false);
    if (eng::SceneObject* rig = camTarget.get()) {
        // The share of the remaining way covered this frame: 0.1 at a dt of 0.02. The clamp keeps
        // a frame longer than 0.2 s from carrying the rig past its goal.
        const float k = std::clamp(dt * kCameraFollow, 0.0f, 1.0f);
        eng::Vec3 goal = rig->position();
        if (readyToShoot) {
            if (startPosition) goal = startPosition->position();
        } else if (MarbleController* m = curMarble.get()) {
            goal = m->object()->position() + kFollowOffset;
        }
        rig->setPosition(rig->position() + (goal - rig->position()) * k);
    }
}

void GameController::onLateUpdate(float) {
    // During the ending the tweens in End own the camera, and writing the position here would
    // cancel them every frame.
    if (deathCamOn || !camera || !camTarget) return;
    camera->object()->setPosition(camTarget->position() + cameraOffset);
}

// --- the ending

void GameController::Win() {
    if (gameState != GameState::Play) return;
    End(enemy.get(), player.get(), kEnemyGuard, true);
}

void GameController::Lose() {
    if (gameState != GameState::Play) return;
    End(player.get(), enemy.get(), kPlayerGuard, false);
}

// Plays the ending for either result. The loser and the winner may be null or the guards absent;
// the matching part is then skipped and the result is still reported.
void GameController::End(PlayerController* loser, PlayerController* winner, int guard, bool playerWins) {
    // Set first, so that waiting routines, later collections and a second Win or Lose all find the
    // match over.
    gameState = GameState::End;
    if (imageYourTurn)
        engine().tweens().killAll(imageYourTurn.get()), imageYourTurn->object()->setActive(false);
    if (tutorial) tutorial->setActive(false);
    // The cut-scene: the camera swings round to face the line-up.
    if (eng::Camera* cam = camera.get(); cam && deathCam) {
        // Must be set before the camera moves, because onLateUpdate would otherwise pull it back
        // to the rig.
        deathCamOn = true;
        eng::SceneObject* c = cam->object();
        eng::Ref<eng::SceneObject> ref(c);
        eng::TweenManager& tweens = engine().tweens();
        tweens.killAll(c);
        tweens.to([ref] { return ref ? ref->position() : eng::Vec3(0); },
                  [ref](const eng::Vec3& p) {
                      if (ref) ref->setPosition(p);
                  },
                  deathCam->position(),
                  {.duration = kDeathCamSeconds, .ease = eng::Ease::InOutQuad, .target = c});
        // Uses the same duration and easing as the position, so the camera arrives and finishes
        // turning together.
        tweens.to([ref] { return ref ? ref->rotation() : eng::Quat(1, 0, 0, 0); },
                  [ref](const eng::Quat& q) {
                      if (ref) ref->setRotation(q);
                  },
                  deathCam->rotation(),
                  {.duration = kDeathCamSeconds, .ease = eng::Ease::InOutQuad, .target = c});
    }
    if (winner) winner->Celebrate();
    if (loser && guards) {
        eng::Ref<PlayerController> who(loser);
        // The loser dies in the callback, not here, because Kill needs the shot direction the
        // guards pass to it.
        guards->Shoot(
            loser->chest(),
            [who](const eng::Vec3& direction) {
                if (who) who->Kill(direction);
            },
            guard);
    }
    startRoutine(CRReport(playerWins));
}

eng::Routine GameController::CRReport(bool win) {
    // Leaves time for the cut-scene before the result is reported.
    co_await eng::wait::seconds(def.resultDelay);
    if (win)
        ReportWin();
    else
        ReportLoss(false);
}

// --- driver

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    const PlayerController* p = player.get();
    if (!p) return {};
    return {.alive = p->alive(), .position = p->object()->position()};
}

void GameController::ReportMode(eng::Json& mode) const {
    mode["playerScore"] = playerScore;
    mode["enemyScore"] = enemyScore;
    mode["playerTurn"] = playerTurn;
    mode["turn"] = turn;
    mode["readyToShoot"] = readyToShoot;
    // The raw value keeps falling below zero between collections, so it is clamped for the report.
    mode["collectTime"] = std::max(collectTime, 0.0f);
    mode["collecting"] = collectTime > 0;
    mode["collections"] = collections;
    mode["waitingForRest"] = waitingForRest;
    mode["handText"] = textMarbleScore ? textMarbleScore->text : std::string();
    mode["banner"] = imageYourTurn && imageYourTurn->object()->activeSelf();
    mode["tutorial"] = tutorial && tutorial->activeSelf();
    mode["addScore"] = marbleAddScore && marbleAddScore->object()->activeSelf()
                           ? (textMarbleAddScore ? textMarbleAddScore->text : std::string())
                           : std::string();
    mode["deathCam"] = deathCamOn;
    mode["enemyAlive"] = enemy && enemy->alive();
    if (input) {
        mode["holding"] = input->objectMouseDown;
        mode["putBacks"] = input->putBacks;
        mode["throws"] = input->throws;
    }
    auto marbleJson = [this](const MarbleController& m) {
        const eng::Vec3 p = m.object()->position();
        eng::Json j{{"position", {p.x, p.y, p.z}}, {"moving", m.Moving()}, {"isPlayer", m.isPlayer},
                    {"shooted", m.shooted},        {"inGoal", m.inGoal},   {"waiting", m.Waiting()}};
        if (const eng::Camera* cam = camera.get()) {
            const eng::Vec3 s = cam->worldToScreenPoint(p);
            const eng::Vec2 size = cam->screenSize();
            // Given as a share of the screen, so the reader needs no resolution: x 540 on a width
            // of 1080 is 0.5.
            j["screen"] = {s.x / size.x, s.y / size.y};
        }
        return j;
    };
    const MarbleController* cur = curMarble.get();
    // Nothing here clears curMarble when it joins the field, so a shot marble can show up both
    // here and in the marbles list.
    mode["curMarble"] = cur && cur->object()->activeSelf() ? marbleJson(*cur) : eng::Json(nullptr);
    eng::Json field = eng::Json::array();
    for (const auto& m : activeMarbles)
        if (m) field.push_back(marbleJson(*m));
    mode["marbles"] = field;
}

} // namespace ShootingMarble
