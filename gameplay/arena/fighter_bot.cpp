// The computer's duel: chase and strike the player, wander to a random point of the
// running area, or stand, each for a random while; and a Runner's endless wandering.
#include "engine/core/random.h"
#include "gameplay/arena/aim_math.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/arena/fighter.h"

namespace Quorrel::Arena {

namespace {
constexpr int kDraws = 7;          // a state is drawn from [0, 7)
constexpr int kAttackBelow = 3;    // 0, 1, 2: chase and strike
constexpr int kIdleBelow = 4;      // 3: stand
constexpr float kStopReachMax = 2; // m: the chase may give up this close to the player
} // namespace

void Fighter::AIProcessing(float dt) {
    nextState -= dt;
    switch (botState) {
    case BotState::Idle:
        HoldOn();
        break;
    case BotState::Attack:
        AutoAim(SafeNormalize(MoveToPlayer(dt)));
        break;
    case BotState::Move:
    case BotState::PickUpWeapon:
        RandomMove(dt);
        break;
    }
    if (nextState <= 0) SetRandomState();
}

void Fighter::SetRandomState() {
    eng::Random& rng = eng::Random::global();
    const int r = rng.range(0, kDraws);
    if (r < kAttackBelow) {
        botState = BotState::Attack;
        nextState = rng.range(2.0f, 5.0f);
    } else if (r < kIdleBelow) {
        botState = BotState::Idle;
        nextState = rng.range(1.0f, 2.0f);
    } else {
        botState = BotState::Move;
        nextState = rng.range(2.0f, 3.0f);
        const ArenaController* a = arena.get();
        targetPosition = a ? a->GetTargetPosition() : Body()->position();
    }
}

eng::Vec3 Fighter::MoveToPlayer(float dt) {
    const ArenaController* a = arena.get();
    const Fighter* player = a ? a->playerController.get() : nullptr;
    if (!player) return Body()->forward();
    const eng::Vec3 own = Body()->position(), p = player->Body()->position();
    const eng::Vec3 dir = SafeNormalize(Flat(p - own));
    // Drawn afresh every step: close in, the chase now and then turns to something else.
    if (glm::distance(p, own) <= eng::Random::global().range(0.0f, kStopReachMax)) {
        SetRandomState();
        return dir;
    }
    Walk(dir, dt);
    return dir;
}

eng::Vec3 Fighter::RandomMove(float dt) {
    const eng::Vec3 own = Body()->position();
    if (FlatDistance(own, targetPosition) <= kArriveDistance) {
        SetRandomState();
        return Body()->forward();
    }
    const eng::Vec3 dir = SafeNormalize(Flat(targetPosition - own));
    Walk(dir, dt);
    return dir;
}

void Fighter::HoldOn() {
    SetMoveFloats(0);
}

void Fighter::Wander(float dt) {
    const eng::Vec3 own = Body()->position();
    if (FlatDistance(own, targetPosition) <= kArriveDistance)
        if (const ArenaController* a = arena.get()) targetPosition = a->GetTargetPosition();
    Walk(SafeNormalize(Flat(targetPosition - own)), dt);
}

} // namespace Quorrel::Arena
