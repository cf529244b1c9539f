#include "modes/finalround/game_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/components.h"

namespace FinalRound {

namespace {
constexpr int kBibMin = 1, kBibMax = 457; // bib numbers drawn from [1, 456]
} // namespace

void GameController::SetUpAttempt() {
    timeLeft = gameDuration;
    const int opponents = arena ? arena->totalEnemies : 0;
    names_ = Quorrel::Shell().GetUsersName(opponents);
    bibs_.clear();
    eng::Random& rng = eng::Random::global();
    while (static_cast<int>(bibs_.size()) < opponents + 1) {
        const int bib = rng.range(kBibMin, kBibMax);
        if (std::find(bibs_.begin(), bibs_.end(), bib) == bibs_.end()) bibs_.push_back(bib);
    }
    if (guards) guards->Init();
    if (arena) arena->Initialize();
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
    FollowCamera();
}

void GameController::TimeUp() {
    gameState = Quorrel::ModeGameState::End;
    Quorrel::Arena::ArenaController* a = arena.get();
    PlayerController* player = a ? a->playerController.get() : nullptr;
    if (!a) return;
    if (!player || !player->alive()) {
        a->LoseGame();
        return;
    }
    if (guards && !guards->guns.empty()) {
        eng::Ref<Quorrel::Arena::ArenaController> ref = a;
        guards->Shoot(player->Body()->position() + eng::Vec3(0, kAimAbove, 0),
                      [ref](const eng::Vec3& direction) {
                          if (ref) ref->ExecutePlayer(direction);
                      });
        return;
    }
    eng::log::warn("final round: no guard has a gun at time-out; the player dies without a shot");
    a->ExecutePlayer(-player->Body()->forward());
}

void GameController::FollowCamera() {
    eng::SceneObject* r = rain.get();
    const eng::Camera* cam = eng::Camera::main();
    if (!r || !cam) return;
    const eng::Vec3 c = cam->object()->position();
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
    if (a && a->playerController) report(*a->playerController);
    if (a)
        for (const auto& e : a->enemies)
            if (e) report(*e);
    mode["fighters"] = fighters;
    mode["kills"] = a ? a->kills() : 0;
    mode["total"] = a ? static_cast<int>(a->enemies.size()) : 0;
    mode["killCounter"] = a && a->enemyKill ? a->enemyKill->text : "";
}

} // namespace FinalRound
