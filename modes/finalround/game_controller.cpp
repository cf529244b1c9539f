/*
 * Runs one attempt of the duel: SetUpAttempt resets clock, looks, guards and arena, onUpdate
 * spends the clock during Play, and the arena calls back for sounds and results. ReportMode writes
 * the state as JSON, which the random player steers by.
 */
#include "modes/finalround/game_controller.h"

#include "engine/core/engine.h"
#include "engine/render/components.h"

namespace FinalRound {

void GameController::SetUpAttempt() {
    timeLeft = gameDuration;
    // Drawn before the arena initialises, so LookOf can already answer for this attempt while the
    // fighters are being placed.
    looks_.Draw(arena ? arena->totalEnemies : 0);
    if (guards) guards->Init();
    if (arena) arena->Initialize();
}

void GameController::onUpdate(float dt) {
    // The phase is tested first, so the countdown stands still outside Play, and setting End keeps
    // time-up from firing again.
    if (gameState == Quorrel::ModeGameState::Play && CountDown(dt)) {
        gameState = Quorrel::ModeGameState::End; // play ends now; the guards' bullet is on its way
        if (arena) Quorrel::kit::ArenaTimeUp(*arena, guards.get(), "final round");
    }
    FollowCamera();
}

void GameController::FollowCamera() {
    eng::SceneObject* r = rain.get();
    const eng::Camera* cam = eng::Camera::main();
    if (!r || !cam) return;
    const eng::Vec3 c = cam->object()->position();
    // The rain keeps its own height and follows on x and z: with the default offset, a camera at z
    // -10 puts it at z -4.
    r->setPosition({c.x + rainOffset.x, r->position().y, c.z + rainOffset.z});
}

void GameController::ArenaKill(PlayerController& fighter) {
    if (sounds) sounds->PlayAt("kill", fighter.Body()->position());
}

void GameController::ArenaSound(std::string_view name, const eng::Vec3& at, float pitch, float /*volume*/) {
    if (sounds) sounds->PlayAt(name, at, pitch);
}

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    const PlayerController* p = arena ? arena->playerController.get() : nullptr;
    if (!p) return {};
    return {p->alive(), p->Body()->position()};
}

void GameController::ReportMode(eng::Json& mode) const {
    eng::Json fighters = eng::Json::array();
    const Quorrel::Arena::ArenaController* a = arena.get();
    auto report = [&fighters](const PlayerController& f) {
        const eng::Vec3 p = f.Body()->position();
        eng::Json j{{"type", Quorrel::Arena::ToString(f.playerType)},
                    {"alive", f.alive()},
                    {"health", f.curHealth},
                    {"position", {p.x, p.y, p.z}}};
        if (f.playerType == PlayerType::BOT) j["botState"] = Quorrel::Arena::ToString(f.botState);
        fighters.push_back(std::move(j));
    };
    // The player must go first: the random player reads fighters[0] and gives up unless its type
    // is "Player".
    if (a && a->playerController) report(*a->playerController);
    if (a)
        for (const auto& e : a->enemies)
            if (e) report(*e);
    mode["fighters"] = fighters;
    mode["kills"] = a ? a->kills() : 0;
    // Counts empty entries too, which the fighters list skips.
    mode["total"] = a ? static_cast<int>(a->enemies.size()) : 0;
    mode["killCounter"] = a && a->enemyKill ? a->enemyKill->text : "";
}

} // namespace FinalRound
