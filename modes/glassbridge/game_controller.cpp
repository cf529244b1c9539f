/*
 * Drives an attempt from its set-up to a reported result. SetUpAttempt comes first, as it clears
 * the flags and rebuilds panels and contestants; CRStartGame then starts the clock and the queue,
 * and onUpdate advances both. isPlaying is the shared gate: a fall or a finish clears it, which
 * freezes the clock and makes the bots wait, and OnRevive sets it again. Contestants call back to
 * ask what carries them and to report jumps, falls and the finish, and the result goes out at once
 * or through ReportLater.
 */
#include "modes/glassbridge/game_controller.h"

#include <numeric>

#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "gameplay/arena/list_pool.h"
#include "modes/glassbridge/cut_scene_follow.h"
#include "modes/glassbridge/glass_item.h"
#include "modes/glassbridge/player_controller.h"
#include "modes/glassbridge/shard_pool.h"
#include "modes/glassbridge/ui_manager.h"

namespace GlassBridge {

using Quorrel::Shell;
using Quorrel::kit::ModeSounds;

namespace {
constexpr int kBibNumbers = 99;
constexpr float kPanelMargin = 0.08f; // m past a panel's edge that still carries a foot
} // namespace

// --- the contract's hooks

void GameController::SetUpAttempt() {
    isPlaying = true;
    isWin = false;
    isPlayerJumped = false;
    queue = TurnQueue({.turnCountdown = def.turnCountdown});
    clock = MatchClock(def.clockSeconds);
    timeLeft = def.clockSeconds;
    ModeSounds::StopClock(false);
    if (shards) shards->HideAll();
    // Releases the fall camera before the rebuild; SpawnContestants calls this again once the new
    // player is known.
    ResetCameras();
    if (UiManager* u = ui.get()) u->Init();
    BuildBridge();
    SpawnContestants();
}

void GameController::ResetCameras() {
    if (CutSceneFollow* cut = cutScene.get()) cut->Stop();
    if (eng::VirtualCamera* vcam = virtualCamera.get()) {
        vcam->setEnabled(true);
        vcam->follow = player ? player->object() : nullptr;
        vcam->lookAt = vcam->follow;
        vcam->snap();
    }
}

void GameController::BuildBridge() {
    const TemperedPath holds = DrawTemperedPath(eng::Random::global());
    for (int k = 0; k < kPanelCount; ++k) {
        GlassItem* panel = panels[static_cast<size_t>(k)].get();
        if (!panel) continue;
        panel->Restore();
        panel->glassId = k;
        panel->isLeft = LaneId(k) == 0;
        panel->isBreak = !holds[static_cast<size_t>(k)];
    }
}

void GameController::SpawnContestants() {
    // Everyone goes inactive first; ResetAt wakes only those this attempt uses, so a smaller field
    // leaves the rest hidden.
    for (auto& c : pool_)
        if (c) c->object()->setActive(false);
    player = nullptr;
    aiCharacters.clear();
    if (enemyPositions.size() > static_cast<size_t>(kPanelCount))
        eng::log::warn("glass bridge: {} bot start points; only {} bots are named", enemyPositions.size(),
                       kPanelCount);
    // Bibs are the numbers 1 to 99, shuffled and dealt in turn; one player and at most sixteen
    // bots use 17 of them, so none repeats.
    std::vector<int> numbers(kBibNumbers);
    std::iota(numbers.begin(), numbers.end(), 1);
    eng::Random& random = eng::Random::global();
    random.shuffle(numbers);
    size_t nextNumber = 0;
    auto dress = [&](PlayerController& c, const Data::SkinConfig& skin) {
        if (Quorrel::Character* ch = c.character.get()) {
            ch->Init();
            ch->SetSkin(skin);
            ch->SetBibNumber(numbers[nextNumber++ % numbers.size()]);
        }
    };
    if (!templateCharacter) eng::log::warn("glass bridge: no contestant template; no contestant can be made");
    // Takes a pooled contestant if FirstFree offers one, else grows the pool from the template.
    // The result may be null, so both callers test it.
    auto take = [this] {
        PlayerController* free = Quorrel::Arena::FirstFree(pool_);
        return free ? free : Quorrel::Arena::GrowPool(pool_, *object()->scene(), templateCharacter);
    };
    if (PlayerController* p = take()) {
        p->MakePlayer();
        dress(*p, Shell().GetPlayerSkin());
        p->ResetAt(playerPosition); // after the dressing, which puts the puppet back

        player = p;
    }
    const size_t bots = std::min(enemyPositions.size(), static_cast<size_t>(kPanelCount));
    const std::vector<std::string> names = Shell().GetUsersName(static_cast<int32_t>(kPanelCount));
    for (size_t i = 0; i < bots; ++i) {
        PlayerController* bot = take();
        if (!bot) break;
        // Names wrap around when fewer come back than there are bots: with 5 names, index 6 takes
        // names[1].
        bot->MakeBot(names.empty() ? "Bot" : names[i % names.size()]);
        dress(*bot, Shell().GetRandomSkin());
        bot->ResetAt(enemyPositions[i]);
        aiCharacters.push_back(bot);
    }
    // Shuffles the jumping order only: the bots keep the start points just given. The queue's
    // startBot indexes this list, so its order must hold until the attempt ends.
    random.shuffle(aiCharacters);
    ResetCameras();
}

void GameController::OnPlay() {
    if (UiManager* u = ui.get()) u->StartGame();
}

void GameController::CRStartGame() {
    clock.Start();
    ShowClock();
    // The queue gets the bot count as a plain number, so the bots must be spawned by now; without
    // a UI the player's place is 1.
    const int place = ui ? ui->RandomValue : 1;
    queue.Start(static_cast<int>(aiCharacters.size()), place);
}

void GameController::onUpdate(float dt) {
    if (Phase() != Quorrel::ModeGameState::Play) return;
    const TurnQueue::Step step = queue.Update(dt, isPlaying, isPlayerJumped, eng::Random::global());
    // A negative startBot means no bot is due. A dead bot starts no routine, but its turn still
    // updates the display.
    if (step.startBot >= 0) {
        PlayerController* bot = aiCharacters[static_cast<size_t>(step.startBot)].get();
        if (bot && bot->isLive) bot->startRoutine(bot->CRAIJump());
        if (UiManager* u = ui.get()) u->SetCurrentInfo(queue.botsStarted());
    }
    if (step.turnStarted && sounds) ModeSounds::PlayClock(false);
    if (step.killPlayer) KillPlayerOnPlatform();
    if (clock.Update(dt, isPlaying)) {
        timeLeft = 0;
        ShowClock();
        TimeOut();
        return;
    }
    if (clock.running()) {
        timeLeft = clock.left();
        ShowClock();
    }
}

void GameController::KillPlayerOnPlatform() {
    ModeSounds::StopClock(false);
    if (PlayerController* p = player.get()) {
        p->isLive = false;
        if (p->character) p->character->PlayAnimName("Falling_Death");
    }
    // A missed turn is reported at once and without a revive, unlike a fall, which waits in
    // ReportLater.
    ReportLoss(false);
}

void GameController::TimeOut() {
    queue.Stop();
    ModeSounds::StopClock(false);
    // Breaking the panels takes away the support under anyone standing on one, so their next fixed
    // update starts a fall; Kill itself moves nobody.
    for (auto& panel : panels)
        if (panel) panel->Break();
    if (sounds) sounds->Play("glassBreak");
    for (auto& bot : aiCharacters)
        if (bot) bot->Kill();
    if (PlayerController* p = player.get()) p->Kill();
    ReportLoss(false);
}

// --- the contestants' events

Support GameController::SupportUnder(const eng::Vec3& at) const {
    if (at.z <= startEdgeZ && std::abs(at.x) <= platformHalfWidth) return {Support::Kind::Start, -1, 0};
    if (at.z >= farEdgeZ && std::abs(at.x) <= platformHalfWidth) return {Support::Kind::Far, -1, 0};
    // With the default 1.3 m panels half is 0.73 m, so each area spans 1.46 m; the lanes lie 2.2 m
    // apart and panels within a lane 3.6 m, so at most one panel matches and the first hit is
    // enough.
    const float half = def.panelWidth / 2 + kPanelMargin;
    for (int k = 0; k < kPanelCount; ++k) {
        const GlassItem* panel = panels[static_cast<size_t>(k)].get();
        if (!panel || !panel->isLive) continue;
        const eng::Vec3 c = panel->object()->position();
        if (std::abs(at.x - c.x) <= half && std::abs(at.z - c.z) <= half)
            return {Support::Kind::Panel, k, c.y};
    }
    return {};
}

bool GameController::PanelThere(int index) const {
    if (index < 0 || index >= kPanelCount) return false;
    const GlassItem* panel = panels[static_cast<size_t>(index)].get();
    return panel && panel->isLive;
}

void GameController::Shatter(GlassItem& panel, PlayerController& who) {
    // The position is taken before Break switches the object off. The contestant is not stopped:
    // its own fixed update goes on falling through the gap.
    const eng::Vec3 at = panel.object()->position();
    panel.Break();
    if (who.character) who.character->PlayAnimName("Falling");
    if (sounds) sounds->PlayAt("glassBreak", at);
}

void GameController::PlayerJumped() {
    // Set by each of the player's jumps and cleared only by the next SetUpAttempt, so a revive
    // does not bring the first turn back.
    isPlayerJumped = true;
    if (queue.countdownRunning()) ModeSounds::StopClock(false);
}

void GameController::PlayerFell() {
    // Freezes the clock and makes the bots' routines wait until a revive sets it again.
    isPlaying = false;
    ModeSounds::StopClock(false);
    if (sounds) sounds->Play("lose");
    if (CutSceneFollow* cut = cutScene.get()) cut->Init(player.get() ? player->object() : nullptr);
    // Dropped by the time-out: the match has its result already, and the revive stays unused.
    if (ResultReported()) return;
    // The answer is fixed now and carried through ReportLater, so ReportLoss gets it 2.5 s later.
    const bool canRevive = TakeRevive();
    if (!canRevive)
        if (PlayerController* p = player.get()) p->stopAllRoutines();
    startRoutine(ReportLater(false, canRevive, kReportDelay));
}

void GameController::PlayerFinished() {
    isWin = true;
    isPlaying = false;
    // Stops further bots from starting; those on their way hold still once landed, since isPlaying
    // is false.
    queue.Stop();
    ModeSounds::StopClock(false);
    // The camera no longer follows the player but keeps it as lookAt; ResetCameras sets both
    // again.
    if (eng::VirtualCamera* vcam = virtualCamera.get()) vcam->follow = nullptr;
    if (sounds) sounds->Play(eng::Random::global().range(0, 2) == 0 ? "win" : "winCheer");
    startRoutine(ReportLater(true, false, kWinDelay));
}

eng::Routine GameController::ReportLater(bool win, bool canRevive, float seconds) {
    co_await eng::wait::realSeconds(seconds);
    if (win)
        ReportWin();
    else
        ReportLoss(canRevive);
}

void GameController::OnRevive() {
    ResetCameras();
    isPlaying = true;
    PlayerController* p = player.get();
    if (!p) return;
    // By default 0.5 m back from a panel's middle is still within its 0.65 m half width, so the
    // player has footing. This runs before the display, which reads the restored lane and step.
    p->ReviveAt(p->safePosition + eng::Vec3(0, 0, -def.reviveBehind), p->safeStep, p->safeLand);
    // The step display counts the panel it stands on again, not the one it fell through.
    if (UiManager* u = ui.get()) u->SetStepInfo(p->land == Land::Start ? 0 : p->currentStepId + 1);
    // Each bot's routine clears the flag itself and waits one extra frame for it.
    for (auto& bot : aiCharacters)
        if (bot) bot->enterRevive = true;
}

void GameController::OnReset() {
    queue.Stop();
    ModeSounds::StopClock(false);
    if (UiManager* u = ui.get()) u->StopAll();
    isWin = false;
    for (auto& c : pool_)
        if (c) c->object()->setActive(false);
    Shell().LoadingCompleted();
}

void GameController::OnCheat() {
    for (auto& panel : panels)
        if (panel) panel->ShowTempered();
}

// --- driver

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    const PlayerController* p = player.get();
    if (!p) return {};
    return {.alive = p->isLive, .position = p->object()->position()};
}

namespace {
int laneNumber(Land l) {
    return static_cast<int>(l);
}
} // namespace

void GameController::ReportMode(eng::Json& mode) const {
    mode["isPlaying"] = isPlaying;
    mode["isWin"] = isWin;
    eng::Json list = eng::Json::array();
    for (int k = 0; k < kPanelCount; ++k) {
        const GlassItem* panel = panels[static_cast<size_t>(k)].get();
        if (!panel) continue;
        list.push_back({{"index", k},
                        {"lane", panel->isLeft ? "left" : "right"},
                        {"holds", !panel->isBreak},
                        {"there", panel->isLive},
                        {"position",
                         {panel->object()->position().x, panel->object()->position().y,
                          panel->object()->position().z}}});
    }
    mode["panels"] = list;
    auto who = [](const PlayerController& c) {
        return eng::Json{
            {"step", c.currentStepId},  {"lane", laneNumber(c.land)}, {"alive", c.isLive},
            {"jumping", c.isJumping},   {"inAir", c.inAir()},         {"finished", c.finished},
            {"grounded", c.isGrounded}, {"safeStep", c.safeStep},     {"safeLane", laneNumber(c.safeLand)}};
    };
    // Merged into the entry, not assigned, so fields already there are kept.
    if (const PlayerController* p = player.get()) mode["player"].update(who(*p));
    eng::Json bots = eng::Json::array();
    for (const auto& b : aiCharacters) {
        if (!b) continue;
        eng::Json j = who(*b);
        j["name"] = b->nameTag ? b->nameTag->text : std::string();
        bots.push_back(j);
    }
    mode["bots"] = bots;
    // The order of the tests matters: waiting needs a stopped queue, no bot started and no jump;
    // then the player's turn wins; after means the player has jumped; bots is what remains, such
    // as a running queue before the player's turn.
    const char* turn = !queue.running() && queue.botsStarted() == 0 && !isPlayerJumped ? "waiting"
                       : queue.playersTurn()                                           ? "player"
                       : isPlayerJumped                                                ? "after"
                                                                                       : "bots";
    mode["queue"] = {{"place", ui ? ui->RandomValue : 0},
                     {"current", queue.botsStarted()},
                     {"turn", turn},
                     {"running", queue.running()},
                     {"canJump", queue.canJump()},
                     {"countdown", queue.countdownRunning()},
                     {"countdownLeft", queue.countdownLeft()}};
    mode["clock"] = {{"running", clock.running()}, {"left", clock.left()}};
    mode["camera"] = cutScene && cutScene->following() ? "fall" : "follow";
    mode["shards"] = shards ? shards->live() : 0;
    if (const UiManager* u = ui.get()) mode["ui"] = u->Report();
}

} // namespace GlassBridge
