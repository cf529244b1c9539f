/*
 * Drives a timed hunt through calls from two sides. The mode's hooks reset an attempt, start play
 * and tick the clock, while the arena calls back when the match is decided, a fighter falls or a
 * sound is due. Both sides write the same phase: the clock running out and the arena's ending each
 * set gameState to End. Arena, guards, sounds and hint are tested before use, so leaving one out
 * skips only its part.
 */
#include "modes/missionshooter/game_controller.h"

#include "engine/core/engine.h"

namespace MissionShooter {

namespace {
eng::Json point(const eng::Vec3& p) {
    return {p.x, p.y, p.z};
}
} // namespace

PlayerController* GameController::player() const {
    // Null when there is no arena, no fighter in it, or one of another type, so callers test the
    // result.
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
    // Drawn before Initialize, so that LookOf already has this attempt's looks when the arena
    // places its fighters.
    looks_.Draw(arena ? arena->totalEnemies : 0);
    if (guards) guards->Init();
    if (arena) arena->Initialize();
}

void GameController::OnPlay() {
    // Only the very first play of the mode teaches; marking it played saves the record.
    const bool first = !Quorrel::Shell().IsPlayed();
    // Marked only after first has been read, or the very first play would look like a repeat and
    // show no hint.
    if (first) Quorrel::Shell().MarkPlayed();
    if (eng::SceneObject* t = tutorial.get()) t->setActive(first);
}

void GameController::onUpdate(float dt) {
    // The phase is tested first, so the clock stands still outside Play, and setting End keeps the
    // time-out from firing again next frame.
    if (gameState == Quorrel::ModeGameState::Play && CountDown(dt)) {
        gameState = Quorrel::ModeGameState::End; // play ends now; the guards' bullet is on its way
        if (arena) Quorrel::kit::ArenaTimeUp(*arena, guards.get(), "mission shooter");
    }
    if (engine().input().pointerPressed()) HideTutorial(); // the first touch, in any state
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
    // Empty slots are skipped but still counted in total: ten slots with one empty list nine
    // runners.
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
