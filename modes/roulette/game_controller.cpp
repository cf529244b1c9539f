/*
 * Runs the revolver duel as a chain of steps: SetUpAttempt resets the state and dresses both
 * contestants, OnPlay opens the chamber panel, and the choice made there starts the reload and
 * then two routines side by side. CRShoot alternates the turns and restarts the clock for each,
 * while CRCountdown advances that same clock and has the guards fire when it runs out. The two
 * meet in isPlaying, which lets the clock run, and isWaitUser, which holds the player's turn open
 * until the panel reports a pull.
 */
#include "modes/roulette/game_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "modes/kit/contestant.h"
#include "modes/roulette/anim_name.h"
#include "modes/roulette/player_controller.h"
#include "modes/roulette/slots_controller.h"

namespace RussianRoulette {

using Quorrel::Shell;

namespace {

// Completed with a chamber number counted from 1, while the code's chamber indices count from 0:
// index 2 plays "Pistol_Reload_3".
constexpr const char* kReload = "Pistol_Reload_";
constexpr float kWinPitches[] = {1.0f, 1.12f, 0.9f}; // the win sounds: the cheer in three voices
constexpr int kPlayerBib = 456, kOpponentBib = 218;

} // namespace

void GameController::onCreate() {
    if (slotsController) {
        slotsController->object()->setActive(false);
        // The callbacks hold a Ref and test it, so a panel that outlives this controller calls
        // into nothing.
        eng::Ref<GameController> self = this;
        slotsController->onChoose = [self](int chamber) {
            if (self) self->ChooseSlot(chamber);
        };
        slotsController->onShoot = [self] {
            if (self) self->OnShoot();
        };
    }
    // SetUpAttempt leaves this flag alone: once a chamber has been chosen, later attempts under
    // this controller skip the tutorial.
    isTutorialShowed = false;
}

// --- the contract's hooks

void GameController::SetUpAttempt() {
    eng::Random& random = eng::Random::global();
    rules.Load(random);
    isPlaying = isWaitUser = false;
    playersTurn_ = false;
    // -1 stands for no chamber loaded yet; ChooseSlot replaces it with an index from 0.
    loaded_ = -1;
    turns_ = 0;
    clock_.Stop();
    currentTime = def.idleClock;
    timeLeft = def.idleClock;
    for (auto& b : bullets)
        if (b) b->setActive(false);
    if (Quorrel::kit::ArmedGuards* g = Policy.get()) g->Init();
    if (SlotsController* ui = slotsController.get()) {
        ui->Hide();
        ui->object()->setActive(false);
        // The panel gets the number counted from 1, so a bulletIndex of 0 is passed as 1. The
        // rules must be loaded before this line.
        ui->UpdateTurn(rules.bulletIndex + 1);
    }
    if (PlayerController* p = player.get()) {
        p->Init(true);
        if (p->character) {
            p->character->SetSkin(Shell().GetPlayerSkin());
            p->character->SetBibNumber(kPlayerBib);
        }
        if (p->nameTag) Quorrel::kit::ShowNameTag(*p->nameTag, "", true);
    }
    if (PlayerController* o = ai.get()) {
        o->Init(false);
        if (o->character) {
            o->character->SetSkin(Shell().GetRandomSkin());
            o->character->SetBibNumber(kOpponentBib);
        }
        if (o->nameTag) {
            const std::vector<std::string> names = Shell().GetUsersName(1);
            Quorrel::kit::ShowNameTag(*o->nameTag, names.empty() ? "" : names.front(), false);
        }
    }
    // The revolver rests on the table in the first pose of a random chamber's reload.
    showRevolver(true);
    if (eng::Animator* a = aniPistol.get()) {
        a->setEnabled(true);
        a->play(kReload + std::to_string(random.range(1, kChambers + 1)), 0, 0);
        // A zero-length update applies the pose without moving time on; with the animator then
        // disabled, the pose holds until ChooseSlot enables it again.
        a->update(0);
        a->setEnabled(false);
    }
}

void GameController::OnPlay() {
    // Ends the turn and countdown loops of an earlier attempt, which would otherwise go on driving
    // the same clock and flags.
    stopAllRoutines();
    if (SlotsController* ui = slotsController.get()) {
        ui->seconds = def.chooseSeconds;
        ui->fade = def.panelFade;
        ui->chamberFadeIn = def.chamberFadeIn;
        ui->Init();
        if (!isTutorialShowed) ui->ShowTutorial(true);
    }
}

void GameController::OnReset() {
    for (PlayerController* p : {player.get(), ai.get()})
        if (p) p->Init(p == player.get());
    Shell().LoadingCompleted();
}

// --- the chamber and the reload

void GameController::ChooseSlot(int bulletIndex) {
    // Keeps a late choice from restarting the reload outside play, and keeps the index within
    // bullets. The choice selects the bullet object and the reload clip; rules is not changed
    // here.
    if (gameState != GameState::Play || bulletIndex < 0 || bulletIndex >= kChambers) return;
    loaded_ = bulletIndex;
    if (eng::SceneObject* b = bullets[static_cast<size_t>(bulletIndex)].get()) b->setActive(true);
    isTutorialShowed = true;
    if (sounds) sounds->Play("insertBullet");
    if (SlotsController* ui = slotsController.get()) ui->ShowTutorial(false);
    showRevolver(true);
    if (eng::Animator* a = aniPistol.get()) {
        a->setEnabled(true);
        a->play(kReload + std::to_string(bulletIndex + 1), 0, 0);
    }
    eng::Ref<Quorrel::kit::ModeSounds> s = sounds;
    engine().tweens().delayedCall(
        def.reloadSoundDelay,
        [s] {
            if (s) s->Play("gunReload");
        },
        false, this);
    startRoutine(CRStart());
}

eng::Routine GameController::CRStart() {
    const eng::Animator* a = aniPistol.get();
    // The length is that of the reload state ChooseSlot has just started, so play has to come
    // before this routine. With no animator the wait is 0 seconds.
    co_await eng::wait::seconds(a ? a->currentStateInfo(0).length : 0);
    showRevolver(false);
    // Set before the routines start, because CRCountdown keeps the clock paused while this is
    // false. CRShoot goes first as it starts the clock that CRCountdown advances.
    isPlaying = true;
    startRoutine(CRShoot());
    startRoutine(CRCountdown());
    if (SlotsController* ui = slotsController.get()) ui->ShowPlay(true);
}

void GameController::showRevolver(bool show) {
    if (revolver) revolver->setActive(show);
}

// --- the turns

eng::Routine GameController::CRShoot() {
    // Chance decides only who begins; after that the turns strictly alternate.
    playersTurn_ = rules.DrawPlayerFirst(eng::Random::global());
    auto bothAlive = [this] { return player && ai && player->isLive && ai->isLive; };
    // Tested between turns only, so a fatal shot still lets the current turn's waits run out
    // before the loop ends.
    while (bothAlive()) {
        ++turns_;
        // The clock of this turn; only the player's warns.
        clock_.Start({.seconds = def.turnSeconds, .warnAt = playersTurn_ ? def.warningAt : -1.0f});
        currentTime = clock_.timeLeft();
        timeLeft = currentTime;
        ShowClock();
        if (SlotsController* ui = slotsController.get()) Quorrel::kit::ShowTurn(ui->banner, playersTurn_);
        co_await eng::wait::seconds(def.bannerWait);
        if (playersTurn_) {
            // Raised before the button appears, since OnShoot ignores a pull while it is false.
            // Shoot is called as the turn opens, not at the pull; the pull merely clears this
            // flag.
            isWaitUser = true;
            if (SlotsController* ui = slotsController.get()) ui->ShowShoot(true);
            player->Shoot();
            co_await eng::wait::whilst([this] { return isWaitUser; });
            // CRCountdown may have started the warning during this turn; the pull silences it.
            if (sounds) sounds->Stop("countdown");
            co_await eng::wait::nextFrame();
        } else {
            ai->Shoot();
            co_await eng::wait::seconds(def.opponentTurn);
            co_await eng::wait::nextFrame();
        }
        playersTurn_ = !playersTurn_;
    }
}

eng::Routine GameController::CRCountdown() {
    for (;;) {
        co_await eng::wait::nextFrame();
        // While isPlaying is false the clock stands still and the displayed time keeps its last
        // value.
        clock_.SetPaused(!isPlaying);
        const Quorrel::kit::TurnClockTick tick = clock_.Advance(engine().time().deltaTime);
        if (isPlaying) {
            currentTime = clock_.timeLeft();
            timeLeft = currentTime;
            ShowClock();
        }
        if (tick.warning && sounds) sounds->Play("countdown");
        if (tick.expired) break;
    }
    // The player did not pull in time: the guards fire.
    isPlaying = false;
    // If time ran out while the player was awaited, isWaitUser is still true, so CRShoot stays in
    // its wait and no new turn begins during the guards' fire.
    if (SlotsController* ui = slotsController.get()) ui->ShowShoot(false);
    guardsShoot();
    co_await eng::wait::seconds(def.guardsResultDelay);
    if (SlotsController* ui = slotsController.get())
        if (ui->banner.root) ui->banner.root->setActive(false);
    ReportLoss(false);
}

void GameController::guardsShoot() {
    PlayerController* p = player.get();
    Quorrel::Character* c = p ? p->character.get() : nullptr;
    if (!c) return;
    if (sounds) sounds->Play("characterDead");
    eng::Ref<PlayerController> who = p;
    auto die = [who](const eng::Vec3&) {
        // The isLive test lets the death happen once, even if the player has already died by the
        // time the shot lands.
        if (!who || !who->isLive || !who->character) return;
        who->isLive = false;
        who->character->DeadEffect(eng::kRight);
    };
    const eng::SceneObject* head = c->figure()->findDeep("Head");
    // Without a head bone the aim is 1.1 above the player's origin: standing at height 0, the
    // player is shot at height 1.1.
    const eng::Vec3 aim = head ? head->position() : p->object()->position() + eng::Vec3(0, 1.1f, 0);
    Quorrel::kit::ArmedGuards* g = Policy.get();
    // With no guns to fire, the death is applied directly, so running out of time still kills the
    // player.
    if (!g || g->guns.empty()) {
        die(eng::kRight);
        return;
    }
    // Every gun fires, but only gun 0 carries the callback: four guns give four shots and one
    // death.
    for (int i = 0; i < static_cast<int>(g->guns.size()); ++i)
        g->Shoot(aim, i == 0 ? std::function<void(const eng::Vec3&)>(die) : nullptr, i);
}

void GameController::OnShoot() {
    // Pulls outside the player's wait, or a second pull in the same turn, are dropped here.
    if (!isWaitUser) return;
    isWaitUser = false;
    if (SlotsController* ui = slotsController.get()) ui->ShowShoot(false);
}

void GameController::UpdateTurn() {
    if (SlotsController* ui = slotsController.get()) ui->UpdateTurn(rules.bulletIndex + 1);
}

void GameController::PlayWinSound() {
    if (!sounds) return;
    const int n = static_cast<int>(std::size(kWinPitches));
    sounds->Play("win", kWinPitches[static_cast<size_t>(eng::Random::global().range(0, n))]);
}

void GameController::OnContestantShot(const PlayerController& shot) {
    // Compared by address, so anyone other than the player counts as the opponent. The survivor
    // reacts, and the sound follows the player's side: a death cry for their own loss, a cheer for
    // the opponent's.
    const bool playerShot = &shot == player.get();
    PlayerController* other = playerShot ? ai.get() : player.get();
    if (other) other->PlayAnimSound();
    if (playerShot) {
        if (sounds) sounds->Play("characterDead");
    } else {
        PlayWinSound();
    }
}

// --- the driver's report

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    const PlayerController* p = player.get();
    if (!p) return {};
    return {.alive = p->isLive, .position = p->object()->position()};
}

void GameController::ReportMode(eng::Json& mode) const {
    mode["bulletSlot"] = rules.bulletSlot;
    mode["bulletIndex"] = rules.bulletIndex;
    mode["neverDie"] = rules.neverDie;
    mode["isPlaying"] = isPlaying;
    mode["isWaitUser"] = isWaitUser;
    mode["currentTime"] = currentTime;
    mode["warned"] = clock_.warned();
    mode["turns"] = turns_;
    // playersTurn_ keeps its last value when play stops, so isPlaying is checked first.
    mode["whoseTurn"] = !isPlaying ? "none" : (playersTurn_ ? "player" : "opponent");
    mode["loadedChamber"] = loaded_;
    mode["revolverShown"] = revolver && revolver->activeSelf();
    const SlotsController* ui = slotsController.get();
    if (ui) {
        const ChamberChoice& c = ui->choice();
        mode["chambers"] = {{"shown", ui->panelShown()}, {"fill", c.fill()},
                            {"clicked", c.clicked()},    {"done", c.done()},
                            {"chosen", c.chosen()},      {"tutorial", ui->tutorialShown()}};
        mode["shootButton"] = ui->shootShown();
        mode["turnText"] = ui->textTurn ? ui->textTurn->text : "";
        mode["playGroup"] = ui->playGroup && ui->playGroup->activeInHierarchy();
        const bool banner = ui->banner.root && ui->banner.root->activeInHierarchy();
        mode["banner"] = !banner ? "" : (ui->banner.yours->activeSelf() ? "YOUR TURN" : "OPPONENT'S TURN");
    }
    eng::Json people = eng::Json::object();
    for (const auto& [name, p] : {std::pair{"player", player.get()}, std::pair{"opponent", ai.get()}}) {
        // A contestant that is absent is left out of the report, not written as null.
        if (!p) continue;
        const HeaderHitGround* head = p->headHitGround.get();
        people[name] = {{"alive", p->isLive},
                        {"pools", head ? head->pools : 0},
                        {"headGrounded", head && head->isGrounded}};
    }
    mode["contestants"] = std::move(people);
}

} // namespace RussianRoulette
