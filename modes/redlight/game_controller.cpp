/*
 * Carries one match from set-up to result. SetUpAttempt resets the clock, overlays and doll, then
 * GenerateRunners sends the old runners back to playerPool and takes the new field from it. While
 * gameState is Playing, onUpdate counts the clock down, applies the pressure rule and clears away
 * dead bots that are out of sight. The doll and the runners call in: GetPlayersMoving and
 * AnyoneNear read the players list, and PlayerDead and LevelCompleted turn the player's fate into
 * a loss or a win. A pooled runner counts as taken while its object is active.
 */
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

namespace RedLightGreenLight {

using Quorrel::Shell;
using Quorrel::kit::ModeSounds;

namespace {
constexpr int kBibNumbers = 99; // bibs 1..99
const eng::Color kCheatColour{1, 0.2f, 0.2f, 1};

void setTint(PlayerController& runner, const eng::Color& colour) {
    if (eng::MeshRenderer* r = runner.meshRenderer.get()) r->tint = colour;
}
} // namespace

// --- the contract's hooks

void GameController::SetUpAttempt() {
    timeLeft = duration;
    // A flash still running from the last attempt is killed before its image is hidden, or it
    // would go on changing the alpha during the new set-up.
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
}

// Takes the first inactive runner of the pool, or clones the template when there is none. The
// result is still inactive and so still counts as free: the caller must activate it before asking
// again, or the same runner comes back twice.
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

// Old runners go back first, so that FreeRunner finds them inactive and reuses them instead of
// cloning more. neverDie and the cheat tint are undone here because the runner's own Init leaves
// both alone.
void GameController::GenerateRunners() {
    if (player) player->ReturnToPoolWithNavMesh();
    for (auto& r : players) {
        if (!r) continue;
        r->ReturnToPoolWithNavMesh();
        r->neverDie = false;
        if (Quorrel::ShellEvents::isCheat) setTint(*r, {1, 1, 1, 1});
    }
    // Bibs are drawn without replacement, so no two runners share one. Eleven draws from 99 leave
    // 88, so the list cannot run dry.
    std::vector<int> numbers(kBibNumbers);
    std::iota(numbers.begin(), numbers.end(), 1);
    players.clear();
    player = nullptr;
    std::vector<eng::Vec3> spawns = startPart ? startPart->ListSpawnPosition() : std::vector<eng::Vec3>{};
    if (static_cast<int>(spawns.size()) < kBotCount + 1)
        eng::log::warn("red light: {} spawn points for {} runners; the rest start at the origin",
                       spawns.size(), kBotCount + 1);
    eng::Random& random = eng::Random::global();
    // Must run before the runner's Init, which reads the root position to set the name tag and
    // respawn the character. A used spawn point is erased, so two runners get the same place only
    // at the origin, once the list is empty.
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
        const Data::SkinConfig& skin = Shell().GetPlayerSkin();
        if (p->character()) p->character()->SetSkin(skin);
        p->speed = skin.speed;
        player = p;
        players.push_back(p);
    }
    // A list shorter than the bot count is reused from its start: with four names, bot 5 takes
    // names[1].
    const std::vector<std::string> names = Shell().GetUsersName(kBotCount);
    for (int i = 0; i < kBotCount; ++i) {
        PlayerController* bot = FreeRunner();
        // Without a free runner or a usable template the match simply goes ahead with fewer bots.
        if (!bot) break;
        const int number = takeNumber();
        place(*bot);
        bot->Init(PlayerType::AI, names[static_cast<size_t>(i) % names.size()], number);
        const Data::SkinConfig& skin = Shell().GetRandomSkin();
        if (bot->character()) bot->character()->SetSkin(skin);
        bot->speed = skin.speed;
        players.push_back(bot);
    }
}

void GameController::OnPlay() {
    ModeSounds::PlayClock(true);
}

void GameController::onUpdate(float dt) {
    eng::Input& input = engine().input();
    if (gameState == GameState::Playing) {
        timePlaying += dt;
        // timePlaying is not reset by SetUpAttempt while alreadyShowTutorial is, so in a later
        // attempt the two seconds may already have passed when play begins.
        if (timePlaying > kTutorialAfter && !alreadyShowTutorial && Shell().FirstTimePlayingGame()) {
            alreadyShowTutorial = true;
            gameState = GameState::Tutorial;
            StartTutorial();
        }
        PressureRule(dt);
        // The long watch works together with GetPlayersMoving, which stops asking for movement
        // once timeLeft reaches zero, so standing still no longer helps.
        if (CountDown(dt))
            if (DollController* doll = dollController.get()) doll->ForceAttack(kTimeOutAttack);
        ReturnHiddenDead();
    }
    if (gameState == GameState::Tutorial && (input.touchCount() > 0 || input.mouseButton(0))) {
        gameState = GameState::Playing;
        FinishTutorial();
    }
}

// Compares squared distances to avoid a root: with a reach of 2, hips 1.5 apart give 2.25 < 4 and
// count as near, while a gap of exactly the reach does not. Runners already returned to the pool
// are skipped, as they remain in players with their last pose.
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
    // Ascending z puts the last runner at the front and the leader at the back.
    std::stable_sort(
        ranking_.begin(), ranking_.end(),
        [](const PlayerController* a, const PlayerController* b) { return a->bodyZ() < b->bodyZ(); });
    const PlayerController* me = player.get();
    if (static_cast<int>(ranking_.size()) >= kPressureMinAlive && me &&
        (ranking_.front() == me || ranking_.back() == me)) {
        playerRankTopDuration += dt;
        // Past ten seconds each frame has a one in ten chance, so the watch comes about ten frames
        // later on average and not at a fixed moment. The timer keeps running after it fires, so a
        // player who stays first or last can be caught again in the next look-away.
        if (playerRankTopDuration > kPressureSeconds && eng::Random::global().range(0, 10) == 0) {
            DollController* doll = dollController.get();
            // The state is read before the call because ForceAttack ignores a doll that is not
            // looking away; such requests are not counted.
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

// Runners at or past the finish are left out, so a winner cannot be shot during its celebration.
// The time test stands beside IsMoving and not inside it, so after time-out even a runner with
// neverDie is listed.
const std::vector<PlayerController*>& GameController::GetPlayersMoving() {
    moving_.clear();
    for (auto& r : players) {
        if (!r || !r->alive() || CheckIsSuccess(r->bodyZ())) continue;
        if (r->IsMoving() || timeLeft <= 0) moving_.push_back(r.get());
    }
    return moving_;
}

// Reaching the line exactly counts as finished. With no goal set the answer is false for any z.
bool GameController::CheckIsSuccess(float z) const {
    return goal && z >= goal->object()->position().z;
}

void GameController::PlayerDead() {
    ReportLoss(TakeRevive(timeLeft > kReviveMinTimeLeft));
}

void GameController::LevelCompleted() {
    ReportWin();
}

void GameController::OnRevive() {
    // The routine runs on this controller and not on the runner, because it ends in the runner's
    // Revive, which stops all of the runner's own routines.
    if (player) startRoutine(player->RountineRevive());
    if (DollController* doll = dollController.get()) doll->Revive();
}

void GameController::OnReset() {
    ModeSounds::StopClock(false);
    ModeSounds::ResetMusic();
    Initialize();
}

// Lasts until the next GenerateRunners, which clears the flag and, in cheat mode, the tint.
void GameController::OnCheat() {
    if (!player) return;
    player->neverDie = true;
    setTint(*player, kCheatColour);
}

// --- overlays

void GameController::Flash(eng::CanvasGroup* image, eng::CanvasGroup* screen, eng::CanvasGroup* otherScreen) {
    // The screen of the new colour stays on until the other colour flashes or a new attempt is set
    // up; the image fades in and out within 0.2 s.
    if (otherScreen) otherScreen->object()->setActive(false);
    if (screen) screen->object()->setActive(true);
    if (!image) return;
    eng::TweenManager& tweens = engine().tweens();
    // Without this, the callback of an earlier flash could hide the image in the middle of the new
    // one.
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

// --- driver

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    // The position is that of the body, which can be away from the runner's root object.
    const PlayerController* me = player.get();
    if (!me) return {};
    return {.alive = me->alive(), .position = me->body()->position()};
}

// A missing doll or goal is written as a default value, so those keys are present in each report.
// Dead and pooled runners are listed too, told apart by alive and active.
void GameController::ReportMode(eng::Json& mode) const {
    mode["dollState"] = dollController ? ToString(dollController->dollState) : "Idle";
    mode["curAttackCooldown"] = dollController ? dollController->curAttackCooldown : 0.0f;
    mode["pressureAttacks"] = pressureAttacks;
    mode["playerRankTopDuration"] = playerRankTopDuration;
    mode["finishZ"] = goal ? goal->object()->position().z : 0.0f;
    if (const PlayerController* me = player.get()) mode["player"]["state"] = ToString(me->playerState);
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
