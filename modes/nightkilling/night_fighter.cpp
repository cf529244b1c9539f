#include "modes/nightkilling/night_fighter.h"

#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/ragdoll.h"
#include "gameplay/arena/fighter_template.h"
#include "gameplay/character/ragdoll_puppet.h"
#include "modes/nightkilling/props.h"

namespace NightKilling {

namespace {
using eng::Color;

const Color kPlayerRing = Color::rgb(0xffd23a), kEnemyRing = Color::rgb(0xe23b3b, 0.7f);
const Color kCarriedLight = Color::rgb(0xffe7b8);
constexpr float kBarHeight = 2.45f;      // m: the bar floats at a fixed height over the body
constexpr float kRunAnimPerSpeed = 0.2f; // the run clip at its own pace near 5 m/s
constexpr float kBodyAngularDrag = 3;    // 1/s: a spin dies down once the torque stops
// Blows as small as the rules count reach the fighter, and shake it less per impulse.
constexpr float kCollisionThreshold = 1, kCollisionResistance = 30; // N·s
constexpr int kPuppetSolverIterations = 6; // the puppet's island; a holding hand multiplies it
constexpr float kAgentRadius = 0.35f, kAgentAcceleration = 14; // m, m/s²

void TunePuppet(PlayerController& f) {
    Quorrel::Character* c = f.character.get();
    if (!c) return;
    if (eng::Rigidbody* body = c->charRigidbody.get()) {
        body->setConstraints(eng::FreezeRotationX | eng::FreezeRotationZ); // torque turns it
        body->setAngularDrag(kBodyAngularDrag);
        body->object()->setLayer(kFighterBodyLayer);
    }
    const auto* link = dynamic_cast<const Quorrel::RagdollPuppet*>(c->Puppet());
    if (!link) return;
    if (eng::PuppetMaster* p = link->master()) p->setSolverIterationCount(kPuppetSolverIterations);
    if (eng::BehaviourPuppet* b = link->behaviour()) {
        b->def.collisionThreshold = kCollisionThreshold;
        b->def.collisionResistance = kCollisionResistance;
    }
}
} // namespace

PlayerController* BuildNightFighter(eng::Scene& s, const Def& def, Quorrel::kit::ModeSounds* sounds) {
    auto* f = Quorrel::Arena::BuildFighterTemplate<PlayerController>(
        s, "FighterTemplate",
        {.bodyTag = "Fighter", .healthOffset = {0, kBarHeight, 0}, .ringColor = kEnemyRing});
    f->rules = {.barAtFixedHeight = true,
                .guardedDamage = true,
                .hidesBarOnDeath = true,
                .walksOffBalance = false,
                .ragdollBots = true};
    f->speed = def.opponentSpeed;
    f->animSpeedKeyMultiply = kRunAnimPerSpeed;
    f->health = def.health;
    f->rotateSpeed = def.rotateSpeed;
    f->animWins = {"Win_1", "Win_2", "Win_3", "Win_4"};
    f->hitEffectsSfx = {"hit_1", "hit_2", "hit_3"};
    f->sounds = sounds;
    f->grabLayer = kRagdollLayer;
    f->playerOutline = eng::makeMaterial(kPlayerRing, false); // it glows in the dark
    f->enemyOutline = eng::makeMaterial(kEnemyRing, false);
    TunePuppet(*f);

    eng::SceneObject* root = f->object();
    eng::SceneObject* agentObj = s.create("PathAgent", root);
    auto* agent = agentObj->add<eng::NavAgentComponent>();
    agent->radius = kAgentRadius;
    agent->maxSpeed = def.opponentSpeed;
    agent->acceleration = kAgentAcceleration;
    agent->updateRotation = false; // the body turns itself
    agent->setEnabled(false);
    auto* setter = agentObj->add<eng::DestinationSetter>();
    setter->setEnabled(false);
    f->pathAgent = agent;
    f->destinationSetter = setter;
    f->target = s.create("Target", root);
    setter->target = f->target;

    if (Quorrel::Character* c = f->character.get()) {
        eng::SceneObject* lampObj = s.create("PlayerLight", c->figure());
        lampObj->setLocalPosition({0, 1.9f, 0.4f});
        auto* lamp = lampObj->add<eng::PointLight>();
        lamp->color = kCarriedLight;
        lamp->intensity = 0.55f;
        lamp->range = 2.6f;
        f->playerLight = lamp;
    }
    return f;
}

} // namespace NightKilling
