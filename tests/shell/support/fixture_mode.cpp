/*
 * A small game mode for running the shell in tests: it creates a player and bots, counts down a
 * time limit and reports a win or loss. Each set-up reads the options and asks the shell for skins
 * and names; updates then run the timer only during play, and a reset removes the objects again.
 */
#include "shell/support/fixture_mode.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace FixtureMode {

using Quorrel::Shell;

void GameController::clearAttempt() {
    if (player) eng::destroy(player.get());
    for (auto& b : bots)
        if (b) eng::destroy(b.get());
    bots.clear();
    botNames.clear();
}

void GameController::SetUpAttempt() {
    ++initializeCount;
    // Removes the objects of an earlier attempt first, so setting up twice does not leave two sets
    // in the scene.
    clearAttempt();
    timeLeft = Options::timeLimit;
    eng::Scene* scene = object()->scene();
    player = scene->create("Player_" + std::to_string(Shell().GetPlayerSkin().id));
    botNames = Shell().GetUsersName(Options::botCount);
    for (const std::string& name : botNames) {
        eng::SceneObject* bot = scene->create("Bot_" + name);
        bot->setTag("skin " + std::to_string(Shell().GetRandomSkin().id));
        bots.push_back(bot);
    }
}

void GameController::OnReady() {
    loadingCompletedAt = engine().time().unscaledTime;
}

void GameController::OnPlay() {
    ++startCount;
}

void GameController::OnReset() {
    clearAttempt();
    gameState = GameState::Loading;
}

void GameController::onUpdate(float dt) {
    if (gameState != GameState::Play) return;
    if (CountDown(dt)) Lose();
}

void GameController::Win() {
    if (gameState == GameState::Play) ReportWin();
}

void GameController::Lose() {
    // Outside play the call does nothing. A revive is asked for only when the options offer one.
    if (gameState == GameState::Play) ReportLoss(Options::offersRevive && TakeRevive());
}

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    return {.alive = gameState != GameState::End, .position = player ? player->position() : eng::Vec3(0)};
}

void GameController::ReportMode(eng::Json& mode) const {
    mode["bots"] = botNames;
}

void Register(const std::string& sceneName) {
    Quorrel::RegisterModeScene(
        sceneName, [](eng::Scene& scene) { scene.create("GameController")->add<GameController>(); });
}

} // namespace FixtureMode
