/*
 * Drives a contestant's character, name tag and blood effects through one attempt. Init sets
 * alive_ and Kill clears it, after which Celebrate and further Kill calls do nothing until the
 * next Init. The tween handle from Kill is kept for Init to cancel.
 */
#include "modes/marbles/player_controller.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "modes/kit/contestant.h"
#include "shell/mode/mode_services.h"

namespace ShootingMarble {

namespace {
constexpr float kChestHeight = 1.2f; // m above the feet
}

void PlayerController::Init() {
    stopAllRoutines();
    // Stops a blood tween left from the last death before the effects are hidden below.
    engine().tweens().kill(pool_);
    alive_ = true;
    Quorrel::Character* c = character.get();
    const bool isPlayer = playerType == PlayerType::Player;
    if (c) {
        c->isPlayer = isPlayer;
        c->Init();
        c->SetNormalState();
        if (isPlayer)
            c->SetSkin(Quorrel::Shell().GetPlayerSkin());
        else
            c->SetSkin(Quorrel::Shell().GetRandomSkin());
        c->RespawnWithoutAnim(object()->position(), object()->rotation());
        c->PlayAnimName("Idle");
    }
    if (eng::WorldLabel* tag = nameTag.get()) {
        const std::vector<std::string> names = Quorrel::Shell().GetUsersName(1);
        Quorrel::kit::ShowNameTag(*tag, names.empty() ? std::string() : names[0], isPlayer);
    }
    if (hitBlood) hitBlood->object()->setActive(false);
    if (deadBlood) deadBlood->setActive(false);
}

void PlayerController::Celebrate() {
    Quorrel::Character* c = character.get();
    if (!c || !alive_) return;
    // The index needs range to leave out its upper bound: four names give 0 to 3. An empty list
    // skips the animation.
    if (!animWins.empty())
        c->PlayAnimName(animWins[size_t(eng::Random::global().range(0, int(animWins.size())))], 0);
    if (playerType == PlayerType::Player) c->Congra();
}

// Without a character this returns early and alive() stays true.
void PlayerController::Kill(const eng::Vec3& direction) {
    Quorrel::Character* c = character.get();
    if (!c || !alive_) return;
    alive_ = false;
    c->DeadEffect(direction);
    if (nameTag) nameTag->object()->setActive(false);
    pool_ = Quorrel::kit::Bleed(*c, hitBlood.get(), deadBlood.get());
}

eng::Vec3 PlayerController::chest() const {
    return object()->position() + eng::Vec3(0, kChestHeight, 0);
}

} // namespace ShootingMarble
