/*
 * Runs an attempt as two cooperating routines. SetUpAttempt resets and deals, then OnPlay starts
 * CRGameRule, which goes round the players and starts a clock routine beside each turn. A human
 * turn is parked on waitForUserInput until a tap clears it; the chosen contestant's own routine
 * then holds the turn through isRunning. A bite leaves isRunning set and an expired clock leaves
 * waitForUserInput set, so either way the turn loop stays parked while the result is reported.
 */
#include "modes/crocodile/game_controller.h"

#include <numeric>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "modes/crocodile/crocodile_controller.h"
#include "modes/crocodile/player_controller.h"
#include "modes/crocodile/teeth_controller.h"
#include "modes/crocodile/ui_controller.h"
#include "modes/kit/contestant.h"

namespace CrocodileDentist {

using Quorrel::Shell;

namespace {

constexpr int kBibNumbers = 456; // bibs 1..456

} // namespace

// --- the contract's hooks

void GameController::SetUpAttempt() {
    isPlayerTurn = waitForUserInput = false;
    timeLeft = def.turnSeconds;
    clock_.Stop();
    turn_ = 0;
    placeCamera(cam1.get());
    if (UiController* ui = uiController.get()) ui->HideTurn();
    if (CrocodileController* croc = crocodileController.get()) croc->SetNormal();
    if (Quorrel::kit::ArmedGuards* g = guards.get()) g->Init();

    eng::Random& random = eng::Random::global();
    // The rules are rebuilt before the deal, so no used teeth or counts carry over from an earlier
    // attempt.
    rules = TeethRules({.badTeeth = def.badTeeth, .computerSafeChance = def.computerSafeChance});
    rules.Deal(static_cast<int>(Teeth.size()), random);
    for (size_t i = 0; i < Teeth.size(); ++i)
        if (TeethController* t = Teeth[i].get()) {
            // The index ties a tooth to its entry in rules, so it must equal the tooth's position
            // in Teeth.
            t->index = static_cast<int>(i);
            t->Raise();
        }

    const int count = static_cast<int>(players.size());
    const std::vector<std::string> names = Shell().GetUsersName(count);
    // The upper bound is exclusive, so three players give seat 0, 1 or 2. The max keeps the range
    // from being empty when there are no players.
    seat_ = random.range(0, std::max(1, count));
    std::vector<int> bibs(kBibNumbers);
    std::iota(bibs.begin(), bibs.end(), 1);
    currentPlayer = nullptr;
    for (int j = 0; j < count; ++j) {
        PlayerController* p = players[static_cast<size_t>(j)].get();
        if (!p) continue;
        // One seat is the human's and the others are computers. If the drawn seat holds no
        // controller, currentPlayer stays null, and taps and timeOut then do nothing.
        p->isAi = j != seat_;
        if (!p->isAi) currentPlayer = p;
        if (Quorrel::Character* c = p->character.get()) {
            c->isPlayer = !p->isAi;
            c->SetSkin(p->isAi ? Shell().GetRandomSkin() : Shell().GetPlayerSkin());
            // Drawn without replacement, so no two contestants share a bib. Drawing index 9 from
            // the full list gives bib 10; it is erased, and index 9 would then give bib 11.
            const size_t b = static_cast<size_t>(random.range(0, static_cast<int>(bibs.size())));
            c->SetBibNumber(bibs[b]);
            bibs.erase(bibs.begin() + static_cast<std::ptrdiff_t>(b));
        }
        // Names are reused in a circle when there are fewer than contestants: with two names, the
        // third seat shows the first one again. An empty list gives an empty tag.
        if (eng::WorldLabel* tag = p->NameTag.get())
            Quorrel::kit::ShowNameTag(*tag, names.empty() ? "" : names[static_cast<size_t>(j) % names.size()],
                                      !p->isAi);
        p->Seat(crocodilePosition());
    }
    UpdateNumber();
}

void GameController::OnPlay() {
    startRoutine(CRGameRule());
}

void GameController::OnReset() {
    for (auto& p : players)
        if (p) p->Seat(crocodilePosition());
    Shell().LoadingCompleted();
}

void GameController::OnCheat() {
    // Looks only at the deal, so a bad tooth is tinted whether or not it is still up.
    for (auto& t : Teeth)
        if (t && !rules.isSafe(t->index)) t->Tint(Palette::badTooth, def.cheatTintTime);
}

// --- the turns

eng::Routine GameController::CRGameRule() {
    size_t i = 0;
    while (!players.empty()) {
        eng::Ref<PlayerController> current = players[i];
        // An empty place in the seat order ends the turns; it isn't skipped.
        if (!current) co_return;
        if (current->isAi) {
            isPlayerTurn = false;
            if (UiController* ui = uiController.get()) ui->SetTurn(false);
            // The clock runs for computers too, and its expiry doesn't check whose turn it is but
            // acts on currentPlayer, the human. Keep computerHesitation shorter than turnSeconds.
            startTick();
            co_await eng::wait::seconds(eng::Random::global().range(0.0f, def.computerHesitation));
            // With no tooth left nothing is started, isRunning stays false and the turn passes
            // straight on.
            if (TeethController* tooth = GetRandomTeeth()) current->SetOpenTeeth(*tooth);
            stopTick();
        } else {
            isPlayerTurn = true;
            startTick();
            moveCamera(cam2.get());
            if (UiController* ui = uiController.get()) ui->SetTurn(true);
            waitForUserInput = true;
            // OnTeethTapped clears the flag and sets the contestant's isRunning in the same call,
            // so the wait on isRunning further down can't slip through between the two.
            co_await eng::wait::whilst([this] { return waitForUserInput; });
            stopTick();
            isPlayerTurn = false;
            // The warning may still be sounding when the choice comes, and stopping the clock
            // routine doesn't silence it.
            if (sounds) sounds->Stop("cooldown");
            moveCamera(cam1.get());
        }
        // Captures stay trivial in a co_await: GCC 12 destroys such a lambda temporary twice.
        turnOf_ = current;
        // Holds the turn until the contestant is seated again. After a bite isRunning is never
        // cleared by the action, so the loop goes no further.
        co_await eng::wait::whilst([this] { return turnOf_ && turnOf_->isRunning; });
        // Wraps round the seats: with three players, seat 2 is followed by (2 + 1) % 3 = 0.
        i = (i + 1) % players.size();
        ++turn_;
    }
}

void GameController::startTick() {
    // Stopping first keeps it to one clock routine at a time; two would both advance clock_ and
    // make time run at double speed.
    stopTick();
    _tickRoutine = startRoutine(CRCooldownTick());
}

void GameController::stopTick() {
    if (_tickRoutine) stopRoutine(_tickRoutine);
    _tickRoutine = {};
    clock_.Stop();
}

// Counts down until stopTick ends it from outside or the time expires. On expiry isPlayerTurn is
// cleared, which makes OnTeethTapped refuse late taps during the delays before the shot and the
// result, while waitForUserInput stays set and keeps CRGameRule parked.
eng::Routine GameController::CRCooldownTick() {
    clock_.Start({.seconds = def.turnSeconds, .warnAt = def.warningAt});
    timeLeft = clock_.timeLeft();
    ShowClock();
    for (;;) {
        // Waiting before the first Advance means the frame in which the turn began isn't charged
        // to the player.
        co_await eng::wait::nextFrame();
        const Quorrel::kit::TurnClockTick tick = clock_.Advance(engine().time().deltaTime);
        timeLeft = clock_.timeLeft();
        ShowClock();
        if (tick.warning && sounds) sounds->Play("cooldown");
        if (tick.expired) break;
    }
    // The player did not choose in time: the guards shoot.
    isPlayerTurn = false;
    moveCamera(cam1.get());
    co_await eng::wait::seconds(def.shotDelay);
    timeOut();
    co_await eng::wait::seconds(def.resultDelay);
    if (UiController* ui = uiController.get()) ui->HideTurn();
    ReportLoss(false);
}

void GameController::timeOut() {
    PlayerController* p = currentPlayer.get();
    Quorrel::Character* c = p ? p->character.get() : nullptr;
    if (!c) return;
    // The shot may land later than this call, so the callback holds a Ref and checks it again
    // instead of keeping the raw pointer.
    eng::Ref<PlayerController> who = p;
    auto die = [this, who](const eng::Vec3&) {
        if (!who || !who->character) return;
        if (sounds) sounds->Play("dead");
        who->character->DeadEffect(eng::kRight);
        Quorrel::kit::Bleed(*who->character, who->hitBlood.get(), who->deadBlood.get(),
                            def.resultDelay * 0.5f);
    };
    const eng::SceneObject* chest = c->figure()->findDeep("Chest");
    // Without a chest bone the aim is 0.6 m above the contestant's origin.
    const eng::Vec3 aim = chest ? chest->position() : p->object()->position() + eng::Vec3(0, 0.6f, 0);
    if (Quorrel::kit::ArmedGuards* g = guards.get())
        g->Shoot(aim, die);
    else
        die(eng::kRight);
}

void GameController::OnTeethTapped(TeethController& tooth) {
    // A tap on a used tooth is dropped without ending the wait, so the player can choose again.
    if (gameState != GameState::Play || !waitForUserInput || !isPlayerTurn || rules.isUsed(tooth.index))
        return;
    PlayerController* p = currentPlayer.get();
    if (!p) return;
    // Cleared before the action starts, so a second tap in the same turn is refused.
    waitForUserInput = false;
    p->SetOpenTeeth(tooth);
}

// There is no distance limit: a tap anywhere picks the nearest crown in front of the camera. Used
// teeth compete as well, so a tap nearest to a pressed one does nothing and doesn't fall through
// to its neighbour.
void GameController::OnTeethTapped(eng::Vec2 pixels) {
    const eng::Camera* cam = camera();
    if (!cam) return;
    TeethController* nearest = nullptr;
    float best = 0;
    for (const auto& t : Teeth) {
        if (!t) continue;
        const eng::Vec3 s = cam->worldToScreenPoint(t->crown());
        const float d = glm::distance(eng::Vec2(s.x, s.y), pixels);
        if (s.z > 0 && (!nearest || d < best)) {
            nearest = t.get();
            best = d;
        }
    }
    if (nearest) OnTeethTapped(*nearest);
}

TeethController* GameController::GetRandomTeeth() {
    const int t = rules.GetRandomTeeth(eng::Random::global());
    // An index outside Teeth becomes null, which CRGameRule takes as no tooth to press.
    return t >= 0 && t < static_cast<int>(Teeth.size()) ? Teeth[static_cast<size_t>(t)].get() : nullptr;
}

void GameController::UpdateNumber() {
    if (UiController* ui = uiController.get()) ui->UpdateNumber(rules.correctCount(), rules.wrongCount());
}

// --- the camera

void GameController::placeCamera(const eng::SceneObject* to) {
    eng::SceneObject* cam = mainCame.get();
    if (!cam || !to) return;
    // A move still running would pull the camera away again on its next step.
    engine().tweens().killAll(cam);
    cam->setPositionAndRotation(to->position(), to->rotation());
    cameraAt_ = to;
}

void GameController::moveCamera(const eng::SceneObject* to) {
    eng::SceneObject* cam = mainCame.get();
    if (!cam || !to) return;
    eng::TweenManager& tweens = engine().tweens();
    tweens.killAll(cam);
    // Set at the start of the move, so ReportMode can tell a camera under way from one that has
    // arrived.
    cameraAt_ = to;
    // Naming the camera as the target is what lets killAll find both tweens later.
    const eng::TweenDef move{.duration = def.cameraMoveTime, .ease = eng::Ease::InOutSine, .target = cam};
    tweens.to([cam] { return cam->position(); }, [cam](const eng::Vec3& p) { cam->setPosition(p); },
              to->position(), move);
    tweens.to([cam] { return cam->rotation(); }, [cam](const eng::Quat& q) { cam->setRotation(q); },
              to->rotation(), move);
}

const eng::Camera* GameController::camera() const {
    const eng::SceneObject* cam = mainCame.get();
    return cam ? cam->get<eng::Camera>() : nullptr;
}

eng::Vec3 GameController::crocodilePosition() const {
    const CrocodileController* croc = crocodileController.get();
    return croc ? croc->object()->position() : eng::Vec3(0);
}

// --- the driver's report

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    const PlayerController* p = currentPlayer.get();
    if (!p) return {};
    const Quorrel::Character* c = p->character.get();
    const Quorrel::PuppetLink* puppet = c ? c->Puppet() : nullptr;
    // Two signs of death are needed: bitten() is set only by a bite, so a contestant who was shot
    // shows up through the puppet's state.
    const bool alive = !p->bitten() && !(puppet && puppet->state() == Quorrel::PuppetState::Dead);
    return {.alive = alive, .position = p->object()->position()};
}

// MakeRandomPlayer steers by whoseTurn, waitForUserInput, camera and teeth, so these keys and
// their values must change together with it.
void GameController::ReportMode(eng::Json& mode) const {
    mode["turn"] = turn_;
    mode["seat"] = seat_;
    mode["whoseTurn"] = gameState != GameState::Play ? "none" : (isPlayerTurn ? "player" : "opponent");
    mode["isPlayerTurn"] = isPlayerTurn;
    mode["waitForUserInput"] = waitForUserInput;
    mode["correctCount"] = rules.correctCount();
    mode["wrongCount"] = rules.wrongCount();
    mode["warned"] = clock_.warned();

    const eng::SceneObject* cam = mainCame.get();
    const eng::Camera* camera = this->camera();
    // Arrived means within 1 mm of the viewpoint. Position alone is enough because the rotation
    // tween has the same duration and easing.
    const bool settled = cam && cameraAt_ && glm::distance(cam->position(), cameraAt_->position()) < 1e-3f;
    mode["camera"] = !settled ? "moving" : (cameraAt_ == cam2.get() ? "closeUp" : "overview");

    eng::Json teeth = eng::Json::array();
    for (const auto& t : Teeth) {
        if (!t) continue;
        eng::Json tooth{
            {"index", t->index}, {"safe", rules.isSafe(t->index)}, {"used", rules.isUsed(t->index)}};
        if (camera) {
            const eng::Vec3 s = camera->worldToScreenPoint(t->crown());
            const eng::Vec2 size = camera->screenSize();
            // Fractions of the screen, so pixel 960 of 1920 is reported as 0.5; a screen without
            // size gives 0 and avoids the division.
            const float x = size.x > 0 ? s.x / size.x : 0, y = size.y > 0 ? s.y / size.y : 0;
            tooth["screen"] = {x, y};
            tooth["onScreen"] = s.z > 0 && x >= 0 && x <= 1 && y >= 0 && y <= 1;
        }
        const eng::Color c = t->tint();
        tooth["red"] = c.g < 0.5f; // tinted by the cheat
        teeth.push_back(std::move(tooth));
    }
    mode["teeth"] = std::move(teeth);

    eng::Json contestants = eng::Json::array();
    for (const auto& p : players) {
        if (!p) continue;
        const eng::Vec3 at = p->object()->position();
        contestants.push_back({{"isAi", !!p->isAi},
                               {"name", p->NameTag ? p->NameTag->text : ""},
                               {"running", p->isRunning},
                               {"bitten", p->bitten()},
                               {"position", {at.x, at.y, at.z}}});
    }
    mode["contestants"] = std::move(contestants);
    const CrocodileController* croc = crocodileController.get();
    mode["jaw"] = croc && croc->Closed() ? "shut" : "open";
    const UiController* ui = uiController.get();
    mode["banner"] =
        !ui || !ui->TurnShown() ? "" : (ui->PlayersTurnShown() ? "YOUR TURN" : "OPPONENT'S TURN");
}

} // namespace CrocodileDentist
