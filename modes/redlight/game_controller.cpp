#include "modes/redlight/game_controller.h"

#include <algorithm>
#include <numeric>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/world_label.h"
#include "modes/redlight/course_markers.h"
#include "modes/redlight/doll_controller.h"
#include "modes/redlight/player_controller.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "shell/sound/audio_manager.h"
#include "ui/screens/cheat_menu.h"

namespace RedLightGreenLight {

using Quorrel::AudioManager;
using Quorrel::GameManager;

namespace {
constexpr int kBibNumbers = 99; // bibs 1..99
const eng::Color kCheatColour{1, 0.2f, 0.2f, 1};

void setTint(PlayerController& runner, const eng::Color& colour) {
    if (eng::MeshRenderer* r = runner.meshRenderer.get()) r->tint = colour;
}
} // namespace

// --- mode contract

void GameController::onEnable() {
    instance_ = this;
    events_.attach(*this, Quorrel::CheatMenu::isCheat);
}

void GameController::onDisable() {
    events_.detach();
    if (instance_.get() == this) instance_ = nullptr;
}

void GameController::Initialize() {
    stopAllRoutines();
    gameState = GameState::Loading;
    timeLeft = duration;
    gm_ = GameManager::Find();
    GameManager* gm = gm_.get();
    if (gm) gm->SetClock(timeLeft, true);
    reviveLeft = 1;
    for (auto* g : {redImage.get(), redScreen.get(), greenImage.get(), greenScreen.get()})
        if (g) {
            engine().tweens().killAll(g);
            g->object()->setActive(false);
        }
    alreadyShowTutorial = false;
    playerRankTopDuration = 0;
    pressureAttacks = 0;
    if (DollController* doll = dollController.get()) doll->Init();
    GenerateRunners();
    gameState = GameState::Ready;
    if (gm) gm->LoadingCompleted();
}

PlayerController* GameController::FreeRunner() {
    for (auto& r : playerPool)
        if (r && !r->object()->activeSelf()) return r.get();
    if (!templatePlayer) {
        eng::log::warn("red light: no runner template; no runner can be made");
        return nullptr;
    }
    eng::SceneObject* o = object()->scene()->instantiate(*templatePlayer);
    o->setActive(false);
    auto* r = o->get<PlayerController>();
    if (r) playerPool.push_back(r);
    return r;
}

void GameController::GenerateRunners() {
    if (player) player->ReturnToPoolWithNavMesh();
    for (auto& r : players) {
        if (!r) continue;
        r->ReturnToPoolWithNavMesh();
        r->neverDie = false;
        if (Quorrel::CheatMenu::isCheat) setTint(*r, {1, 1, 1, 1});
    }
    std::vector<int> numbers(kBibNumbers);
    std::iota(numbers.begin(), numbers.end(), 1);
    players.clear();
    player = nullptr;
    std::vector<eng::Vec3> spawns = startPart ? startPart->ListSpawnPosition() : std::vector<eng::Vec3>{};
    if (static_cast<int>(spawns.size()) < kBotCount + 1)
        eng::log::warn("red light: {} spawn points for {} runners; the rest start at the origin",
                       spawns.size(), kBotCount + 1);
    eng::Random& random = eng::Random::global();
    auto place = [&](PlayerController& r) {
        eng::SceneObject* o = r.object();
        o->setActive(true);
        o->setParent(nullptr);
        eng::Vec3 at{0, 0, 0};
        if (!spawns.empty()) {
            const size_t i = static_cast<size_t>(random.range(0, static_cast<int>(spawns.size())));
            at = spawns[i];
            spawns.erase(spawns.begin() + static_cast<std::ptrdiff_t>(i));
        }
        o->setPosition(at);
    };
    auto takeNumber = [&] {
        const size_t i = static_cast<size_t>(random.range(0, static_cast<int>(numbers.size())));
        const int n = numbers[i];
        numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(i));
        return n;
    };

    if (PlayerController* p = FreeRunner()) {
        place(*p);
        p->Init(PlayerType::Player, "Player", takeNumber());
        const Data::SkinConfig& skin = GameManager::GetPlayerSkin();
        if (p->character()) p->character()->SetSkin(skin);
        p->speed = skin.speed;
        player = p;
        players.push_back(p);
    }
    GameManager* gm = GameManager::Find();
    const std::vector<std::string> names =
        gm ? gm->GetUsersName(kBotCount) : std::vector<std::string>(kBotCount, "Bot");
    for (int i = 0; i < kBotCount; ++i) {
        PlayerController* bot = FreeRunner();
        if (!bot) break;
        const int number = takeNumber();
        place(*bot);
        bot->Init(PlayerType::AI, names[static_cast<size_t>(i) % names.size()], number);
        const Data::SkinConfig& skin = GameManager::GetRandomSkin();
        if (bot->character()) bot->character()->SetSkin(skin);
        bot->speed = skin.speed;
        players.push_back(bot);
    }
}

void GameController::StartGame() {
    if (gameState != GameState::Ready) return;
    gameState = GameState::Playing;
    if (AudioManager* audio = AudioManager::Find()) audio->PlayClockSFX(true);
}

void GameController::onUpdate(float dt) {
    eng::Input& input = engine().input();
    // The HUD opens after the set-up: show it the starting time until play begins.
    if (gameState == GameState::Ready)
        if (GameManager* gm = gm_.get()) gm->SetClock(timeLeft, false);
    if (gameState == GameState::Playing) {
        timePlaying += dt;
        GameManager* gm = gm_.get();
        if (timePlaying > kTutorialAfter && !alreadyShowTutorial && gm &&
            gm->userData.firstTimePlayingGame()) {
            alreadyShowTutorial = true;
            gameState = GameState::Tutorial;
            gm->StartTutorial();
        }
        PressureRule(dt);
        timeLeft = std::max(timeLeft - dt, 0.0f);
        if (gm) gm->SetClock(timeLeft, true);
        if (timeLeft <= 0)
            if (DollController* doll = dollController.get()) doll->ForceAttack(kTimeOutAttack);
        ReturnHiddenDead();
    }
    if (gameState == GameState::Tutorial && (input.touchCount() > 0 || input.mouseButton(0))) {
        gameState = GameState::Playing;
        if (GameManager* gm = gm_.get()) gm->FinishTutorial();
    }
}

bool GameController::AnyoneNear(const PlayerController& who, float reach) const {
    const Quorrel::Character* c = who.character();
    if (!c || !c->Puppet()) return false;
    const eng::Vec3 at = c->Puppet()->musclePosition(0);
    for (const auto& r : players) {
        const PlayerController* other = r.get();
        if (!other || other == &who || !other->object()->activeInHierarchy()) continue;
        const Quorrel::Character* oc = other->character();
        if (!oc || !oc->Puppet()) continue;
        const eng::Vec3 d = oc->Puppet()->musclePosition(0) - at;
        if (glm::dot(d, d) < reach * reach) return true;
    }
    return false;
}

void GameController::PressureRule(float dt) {
    ranking_.clear();
    for (auto& r : players)
        if (r && r->alive()) ranking_.push_back(r.get());
    std::stable_sort(
        ranking_.begin(), ranking_.end(),
        [](const PlayerController* a, const PlayerController* b) { return a->bodyZ() < b->bodyZ(); });
    const PlayerController* me = player.get();
    if (static_cast<int>(ranking_.size()) >= kPressureMinAlive && me &&
        (ranking_.front() == me || ranking_.back() == me)) {
        playerRankTopDuration += dt;
        if (playerRankTopDuration > kPressureSeconds && eng::Random::global().range(0, 10) == 0) {
            DollController* doll = dollController.get();
            if (doll && doll->dollState == DollState::Idle) ++pressureAttacks;
            if (doll) doll->ForceAttack(kPressureAttack);
        }
    } else {
        playerRankTopDuration = 0;
    }
}

void GameController::ReturnHiddenDead() {
    for (auto& r : players) {
        // The player's body stays: its loss is reported from its own death routine.
        if (!r || r.get() == player.get() || r->alive() || r->isVisible() || !r->object()->activeSelf())
            continue;
        r->ReturnToPoolWithNavMesh();
    }
}

const std::vector<PlayerController*>& GameController::GetPlayersMoving() {
    moving_.clear();
    for (auto& r : players) {
        if (!r || !r->alive() || CheckIsSuccess(r->bodyZ())) continue;
        if (r->IsMoving() || timeLeft <= 0) moving_.push_back(r.get());
    }
    return moving_;
}

bool GameController::CheckIsSuccess(float z) const {
    return goal && z >= goal->object()->position().z;
}

void GameController::PlayerDead() {
    gameState = GameState::End;
    const bool canRevive = reviveLeft > 0 && timeLeft > kReviveMinTimeLeft;
    if (canRevive) --reviveLeft;
    if (GameManager* gm = GameManager::Find()) gm->LevelFailed(canRevive);
}

void GameController::LevelCompleted() {
    gameState = GameState::End;
    if (GameManager* gm = GameManager::Find()) gm->LevelCompleted(reviveLeft > 0);
}

void GameController::Revive() {
    if (gameState != GameState::End || !player || player->alive()) return;
    gameState = GameState::Playing;
    startRoutine(player->RountineRevive());
    if (DollController* doll = dollController.get()) doll->Revive();
}

void GameController::ResetGame() {
    if (AudioManager* audio = AudioManager::Find()) {
        audio->StopClockSFX(false);
        audio->ResetMusic();
    }
    Initialize();
}

void GameController::OnCheat() {
    if (!player) return;
    player->neverDie = true;
    setTint(*player, kCheatColour);
}

// --- overlays

void GameController::Flash(eng::CanvasGroup* image, eng::CanvasGroup* screen, eng::CanvasGroup* otherScreen) {
    if (otherScreen) otherScreen->object()->setActive(false);
    if (screen) screen->object()->setActive(true);
    if (!image) return;
    eng::TweenManager& tweens = engine().tweens();
    tweens.killAll(image);
    image->object()->setActive(true);
    image->alpha = 0;
    eng::Ref<eng::CanvasGroup> ref = image;
    tweens.sequence({.target = image})
        .append(tweens.to(&image->alpha, 1.0f,
                          {.duration = kFlashIn, .ease = eng::Ease::OutExpo, .target = image}))
        .append(tweens.to(&image->alpha, 0.0f, {.duration = kFlashOut, .target = image}))
        .appendCallback([ref] {
            if (ref) ref->object()->setActive(false);
        });
}

void GameController::ActiveRedImage() {
    Flash(redImage.get(), redScreen.get(), greenScreen.get());
}
void GameController::ActiveGreenImage() {
    Flash(greenImage.get(), greenScreen.get(), redScreen.get());
}

// --- scene buttons

void GameController::OnClickButtonRevive() {
    eng::Ref<GameController> self = this;
    GameAds::ShowRewardAds(
        [self](bool ok) {
            if (ok && self) self->Revive();
        },
        "lose", "revive");
}

void GameController::OnClickButtonClamp() {
    eng::Ref<GameController> self = this;
    GameAds::ShowRewardAds(
        [self](bool ok) {
            if (ok && self) self->ResetGame();
        },
        "win", "coin");
}

void GameController::OnClickButtonNoThanksWinScreen() {
    eng::Ref<GameController> self = this;
    GameAds::ShowInterstitialAds(
        [self] {
            if (self) self->ResetGame();
        },
        "win");
}

void GameController::PauseGame() {
    if (AudioManager* audio = AudioManager::Find()) audio->StopClockSFX(false);
}

void GameController::ResumeGame() {
    if (dollController && dollController->dollState == DollState::Idle)
        if (AudioManager* audio = AudioManager::Find()) audio->PlayClockSFX(false);
}

// --- driver

void GameController::ReportState(eng::Json& mode) const {
    mode["name"] = object()->scene()->name();
    mode["gameState"] = ToString(gameState);
    mode["timeLeft"] = timeLeft;
    mode["reviveLeft"] = reviveLeft;
    mode["dollState"] = dollController ? ToString(dollController->dollState) : "Idle";
    mode["curAttackCooldown"] = dollController ? dollController->curAttackCooldown : 0.0f;
    mode["pressureAttacks"] = pressureAttacks;
    mode["playerRankTopDuration"] = playerRankTopDuration;
    mode["finishZ"] = goal ? goal->object()->position().z : 0.0f;
    const PlayerController* me = player.get();
    if (me) {
        const eng::Vec3 p = me->body()->position();
        mode["player"] = {
            {"alive", me->alive()}, {"position", {p.x, p.y, p.z}}, {"state", ToString(me->playerState)}};
    }
    eng::Json runners = eng::Json::array();
    for (const auto& r : players) {
        if (!r) continue;
        runners.push_back({{"name", r->nameTag ? r->nameTag->text : std::string()},
                           {"alive", r->alive()},
                           {"z", r->bodyZ()},
                           {"state", ToString(r->playerState)},
                           {"active", r->object()->activeSelf()}});
    }
    mode["runners"] = runners;
}

} // namespace RedLightGreenLight
