#include "modes/missionshooter/game_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "modes/kit/contestant.h"

namespace MissionShooter {

namespace {
eng::Json point(const eng::Vec3& p) {
    return {p.x, p.y, p.z};
}
} // namespace

PlayerController* GameController::player() const {
    const Quorrel::Arena::ArenaController* a = arena.get();
    return a ? dynamic_cast<PlayerController*>(a->playerController.get()) : nullptr;
}

PlayerController* GameController::runner(size_t i) const {
    const Quorrel::Arena::ArenaController* a = arena.get();
    return a && i < a->enemies.size() ? dynamic_cast<PlayerController*>(a->enemies[i].get()) : nullptr;
}

bool GameController::tutorialShown() const {
    const eng::SceneObject* t = tutorial.get();
    return t && t->activeSelf();
}

void GameController::HideTutorial() {
    if (eng::SceneObject* t = tutorial.get()) t->setActive(false);
}

// --- the attempt

void GameController::SetUpAttempt() {
    timeLeft = gameDuration;
    HideTutorial();
    const int runners = arena ? arena->totalEnemies : 0;
    names_ = Quorrel::Shell().GetUsersName(runners);
    bibs_ = Quorrel::kit::DrawBibNumbers(runners + 1, eng::Random::global());
    if (guards) guards->Init();
    if (arena) arena->Initialize();
}

void GameController::OnPlay() {
    // Only the very first play of the mode teaches; marking it played saves the record.
    const bool first = !Quorrel::Shell().IsPlayed();
    if (first) Quorrel::Shell().MarkPlayed();
    if (eng::SceneObject* t = tutorial.get()) t->setActive(first);
}

Quorrel::Arena::FighterLook GameController::LookOf(PlayerType type, int index) {
    const int bib = index + (type == PlayerType::Player ? 0 : 1);
    Quorrel::Arena::FighterLook look;
    look.bibNumber = bib < static_cast<int>(bibs_.size()) ? bibs_[static_cast<size_t>(bib)] : -1;
    if (type == PlayerType::Player) return look; // dressed in the player's own choice
    look.skin = Quorrel::Shell().GetRandomSkin();
    look.name = index < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(index)] : "";
    return look;
}

void GameController::onUpdate(float dt) {
    if (gameState == Quorrel::ModeGameState::Play && CountDown(dt)) TimeUp();
    if (engine().input().pointerPressed()) HideTutorial(); // the first touch, in any state
}

void GameController::TimeUp() {
    gameState = Quorrel::ModeGameState::End;
    Quorrel::Arena::ArenaController* a = arena.get();
    PlayerController* p = player();
    if (!a) return;
    if (!p || !p->alive()) {
        a->LoseGame();
        return;
    }
    if (guards && !guards->guns.empty()) {
        eng::Ref<Quorrel::Arena::ArenaController> ref = a;
        guards->Shoot(p->Body()->position() + eng::Vec3(0, kAimAbove, 0), [ref](const eng::Vec3& direction) {
            if (ref) ref->ExecutePlayer(direction);
        });
        return;
    }
    eng::log::warn("mission shooter: no guard has a gun at time-out; the player dies without a shot");
    a->ExecutePlayer(-p->Body()->forward());
}

// The match is decided: a player still standing has shot the last runner.
void GameController::ArenaEnded() {
    gameState = Quorrel::ModeGameState::End;
    PlayerController* p = player();
    if (!p || !p->alive()) return;
    p->WinAction();
    if (sounds) sounds->Play("cheer");
}

void GameController::ArenaKill(Quorrel::Arena::Fighter& fighter) {
    if (sounds) sounds->PlayAt("kill", fighter.Body()->position());
}

void GameController::ArenaSound(std::string_view name, const eng::Vec3& at, float pitch, float /*volume*/) {
    if (sounds) sounds->PlayAt(name, at, pitch);
}

// --- the driver's view

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    const PlayerController* p = player();
    if (!p) return {};
    return {p->alive(), p->Body()->position()};
}

void GameController::ReportMode(eng::Json& mode) const {
    const Quorrel::Arena::ArenaController* a = arena.get();
    if (const PlayerController* p = player(); p && p->aimPosition)
        mode["player"]["aimPoint"] = point(p->aimPosition->position());
    eng::Json runners = eng::Json::array();
    if (a)
        for (const auto& e : a->enemies)
            if (const Quorrel::Arena::Fighter* r = e.get())
                runners.push_back({{"alive", r->alive()},
                                   {"health", r->curHealth},
                                   {"position", point(r->Body()->position())}});
    mode["runners"] = runners;
    mode["kills"] = a ? a->kills() : 0;
    mode["total"] = a ? static_cast<int>(a->enemies.size()) : 0;
    mode["killCounter"] = a && a->enemyKill ? a->enemyKill->text : "";
    mode["tutorial"] = tutorialShown();
}

} // namespace MissionShooter
