// The night opponents: what they go for (a free weapon, a random point, the player) and
// how they get there (a crowd agent on the arena's navigation mesh, the body following it).
#include "engine/core/random.h"
#include "gameplay/arena/aim_math.h"
#include "gameplay/arena/arena_controller.h"
#include "modes/nightkilling/game_controller.h"
#include "modes/nightkilling/player_controller.h"

namespace NightKilling {

using Quorrel::Arena::Flat;
using Quorrel::Arena::FlatDistance;
using Quorrel::Arena::SafeNormalize;

namespace {
constexpr int kDraws = 7;              // a state is drawn from [0, 7)
constexpr int kMoveDraw = 0;           // to a random point
constexpr int kIdleDraw = 1;           // stand
constexpr float kStopReachMax = 2;     // m: the chase may give up this close to the player
constexpr float kChaseOverrun = 1.25f; // the body may outpace its agent by this much catching up

eng::Quat facing(const eng::Vec3& direction) {
    return eng::lookRotation(direction, eng::kUp);
}
} // namespace

void PlayerController::BotStep(float dt) {
    AIProcessing(dt);
    FollowAgent();
}

void PlayerController::AIProcessing(float dt) {
    const GameController* g = Game();
    const Quorrel::Arena::ArenaController* a = arena.get();
    const Fighter* player = a ? a->playerController.get() : nullptr;
    const bool near =
        player && glm::distance(player->Body()->position(), Body()->position()) <= kRevealDistance;
    ShowMarks(near || !g || g->toggleLight());
    Fighter::AIProcessing(dt);
}

void PlayerController::SetRandomState() {
    eng::Random& rng = eng::Random::global();
    const int r = rng.range(0, kDraws);
    if (r == kIdleDraw) {
        botState = BOTState::Idle;
        nextState = rng.range(1.0f, 2.0f);
        return;
    }
    nextState = rng.range(2.0f, 3.0f);
    if (r != kMoveDraw && currentProp()) {
        botState = BOTState::Attack;
        return;
    }
    botState = BOTState::Move;
    const GameController* g = Game();
    const Quorrel::Arena::ArenaController* a = arena.get();
    if (r == kMoveDraw)
        targetPosition = a ? a->GetTargetPosition() : Body()->position();
    else
        targetPosition = g ? g->GetRandomWeaponPosition() : Body()->position();
}

eng::Vec3 PlayerController::MoveToPlayer(float) {
    const Quorrel::Arena::ArenaController* a = arena.get();
    const Fighter* player = a ? a->playerController.get() : nullptr;
    if (!player) return Body()->forward();
    const eng::Vec3 p = player->Body()->position(), own = Body()->position();
    const eng::Vec3 dir = SafeNormalize(p - own);
    if (glm::distance(p, own) <= eng::Random::global().range(0.0f, kStopReachMax)) {
        SetRandomState();
        return dir;
    }
    EnableAIPathMoving();
    if (Quorrel::Character* c = character.get(); c && glm::length(Flat(dir)) > 1e-6f)
        c->LookDirection(facing(SafeNormalize(Flat(dir))), kLookRate);
    if (eng::SceneObject* t = target.get()) t->setPosition(p);
    SetSpeedFloats(speed);
    return dir;
}

eng::Vec3 PlayerController::RandomMove(float) {
    const eng::Vec3 own = Body()->position();
    if (FlatDistance(own, targetPosition) <= kArriveDistance) {
        SetRandomState();
        return Body()->forward();
    }
    const eng::Vec3 dir = SafeNormalize(targetPosition - own);
    if (Quorrel::Character* c = character.get(); c && glm::length(Flat(dir)) > 1e-6f)
        c->LookDirection(facing(SafeNormalize(Flat(dir))), kLookRate);
    EnableAIPathMoving();
    if (eng::SceneObject* t = target.get()) t->setPosition(targetPosition);
    SetSpeedFloats(speed);
    return dir;
}

void PlayerController::HoldOn() {
    DisableAIPathMoving();
    SetSpeedFloats(0);
}

// --- the path

bool PlayerController::pathFollowing() const {
    const eng::NavAgentComponent* agent = pathAgent.get();
    return agent && agent->enabled();
}

void PlayerController::EnableAIPathMoving() {
    eng::NavAgentComponent* agent = pathAgent.get();
    if (!agent || agent->enabled()) return;
    agent->setEnabled(true);
    agent->warp(Body()->position()); // the agent sets out from where the body stands
    if (eng::DestinationSetter* setter = destinationSetter.get()) setter->setEnabled(true);
}

void PlayerController::DisableAIPathMoving() {
    if (eng::DestinationSetter* setter = destinationSetter.get()) setter->setEnabled(false);
    if (eng::NavAgentComponent* agent = pathAgent.get(); agent && agent->enabled()) {
        agent->stop();
        agent->setEnabled(false);
    }
}

// The agent walks the path (steering round the others); the body is pushed after it, and
// an agent that got too far ahead (the body was knocked about) starts again from the body.
void PlayerController::FollowAgent() {
    eng::NavAgentComponent* agent = pathAgent.get();
    Quorrel::Character* c = character.get();
    if (!agent || !c || !agent->enabled() || !agent->onMesh() || !balance) return;
    const eng::Vec3 body = Body()->position(), at = agent->object()->position();
    if (FlatDistance(body, at) > kAgentLeash) {
        agent->warp(body);
        return;
    }
    eng::Vec3 v = Flat(agent->velocity() + (at - body) * kAgentPull);
    const float top = speed * kChaseOverrun;
    if (glm::length(v) > top) v = glm::normalize(v) * top;
    c->MovingWithRigibodyVelocity(v);
}

} // namespace NightKilling
