#include "shell/support/fixture_mode.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "shell/game/game_manager.h"

namespace FixtureMode {

using Quorrel::GameManager;

const char* ToString(GameState state) {
    return Quorrel::ToString(static_cast<Quorrel::ModeGameState>(state));
}

void GameController::onEnable() {
    instance_ = this;
    events_.attach(*this, false);
}

void GameController::onDisable() {
    events_.detach();
}

void GameController::clearAttempt() {
    stopAllRoutines();
    if (player) eng::destroy(player.get());
    for (auto& b : bots)
        if (b) eng::destroy(b.get());
    bots.clear();
    botNames.clear();
}

void GameController::Initialize() {
    ++initializeCount;
    clearAttempt();
    gameState = GameState::Loading;
    timeLeft = Options::timeLimit;
    reviveLeft = Options::offersRevive ? 1 : 0;
    GameManager* gm = GameManager::I();
    gm->SetClock(timeLeft, true);
    eng::Scene* scene = object()->scene();
    player = scene->create("Player");
    player->setName("Player_" + std::to_string(GameManager::GetPlayerSkin().id));
    botNames = gm->GetUsersName(Options::botCount);
    for (size_t i = 0; i < botNames.size(); ++i) {
        eng::SceneObject* bot = scene->create("Bot_" + botNames[i]);
        bot->setTag("skin " + std::to_string(GameManager::GetRandomSkin().id));
        bots.push_back(bot);
    }
    gameState = GameState::Ready;
    loadingCompletedAt = engine().time().unscaledTime;
    gm->LoadingCompleted();
}

void GameController::StartGame() {
    if (gameState != GameState::Ready) return;
    ++startCount;
    gameState = GameState::Play;
}

void GameController::onUpdate(float dt) {
    if (gameState != GameState::Play) return;
    timeLeft -= dt;
    if (GameManager* gm = GameManager::Find()) gm->SetClock(std::max(0.0f, timeLeft), true);
    if (timeLeft <= 0) Lose();
}

void GameController::Revive() {
    if (gameState != GameState::End) return;
    gameState = GameState::Play;
}

void GameController::ResetGame() {
    clearAttempt();
    gameState = GameState::Loading;
}

void GameController::Win() {
    if (gameState != GameState::Play) return;
    gameState = GameState::End;
    GameManager::I()->LevelCompleted(reviveLeft > 0);
}

void GameController::Lose() {
    if (gameState != GameState::Play) return;
    gameState = GameState::End;
    const bool canRevive = Options::offersRevive && reviveLeft > 0;
    if (canRevive) --reviveLeft;
    GameManager::I()->LevelFailed(canRevive);
}

void GameController::ReportState(eng::Json& mode) const {
    mode["name"] = object()->scene()->name();
    mode["gameState"] = ToString(gameState);
    mode["reviveLeft"] = reviveLeft;
    mode["timeLeft"] = timeLeft;
    const eng::Vec3 p = player ? player->position() : eng::Vec3(0);
    mode["player"] = {{"alive", gameState != GameState::End}, {"position", {p.x, p.y, p.z}}};
    mode["bots"] = botNames;
}

void Register(const std::string& sceneName) {
    Quorrel::RegisterModeScene(
        sceneName, [](eng::Scene& scene) { scene.create("GameController")->add<GameController>(); });
}

} // namespace FixtureMode
