#include "engine/core/scene.h"
#include "engine/anim/aim_constraint.h"
#include "engine/anim/skeleton.h"
#include "engine/core/resources.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "gameplay/arena/fighter_template.h"
#include "gameplay/effects/effect_templates.h"
#include "modes/kit/arena_mode.h"
#include "modes/kit/contestant.h"
#include "modes/kit/layers_apart.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"
#include "modes/missionshooter/game_controller.h"
#include "modes/missionshooter/gun_model.h"
#include "modes/missionshooter/hud.h"
#include "modes/missionshooter/hunt_ground.h"
#include "modes/missionshooter/missionshooter_mode.h"

namespace MissionShooter {

namespace {
namespace kit = Quorrel::kit;
namespace Arena = Quorrel::Arena;
using eng::Color;
using eng::SceneObject;
using eng::Vec3;

// A bright afternoon: warm sun from above-front, a cool sky, light fog for depth.
const eng::Fog kFog{.mode = eng::FogMode::Linear, .color = Color::rgb(0xbfe3f5), .start = 40, .end = 95};
const kit::SceneAmbient kAmbient{.sky = Color::rgb(0xb9d8f0), .ground = Color::rgb(0x9c8a6a)};
const Color kSun = Color::rgb(0xfff0d6);
const Color kSkyTop = Color::rgb(0x5aa7e6), kSkyHorizon = Color::rgb(0xcdeafa);
const Color kPlayerRing = Color::rgb(0xffd84a, 0.7f), kRunnerRing = Color::rgb(0xe23b3b, 0.45f);
const Color kPlayerName = Color::rgb(0xffd84a);
constexpr float kCameraFov = 60;         // degrees, vertical
constexpr float kBarHeight = 2.4f;       // m: the bars float at one height over the bodies
constexpr float kWallClearance = 0.45f;  // m a body keeps from the walls
constexpr int kImpactPool = 10;          // bullet impacts made up front
constexpr float kRunAnimPerSpeed = 0.2f; // the run clip at its own pace near 5 m/s
// In the arms' "Hold_Rifle" pose this grip points the barrel straight ahead of the figure.
const Vec3 kGripEuler{6.2f, 148.0f, 109.4f}; // degrees in the hand
const Vec3 kGripOffset{0, -0.05f, 0};        // m in the hand
// The gun is held toward the aim point mostly by a turn of the upper body: bone, its share
// of the turn, the most it may turn (degrees).
constexpr eng::AimLink kAimChain[] = {{eng::bones::Spine, 1, 35},
                                      {eng::bones::Chest, 1, 35},
                                      {eng::bones::UpperArmR, 0.5f, 30},
                                      {eng::bones::HandR, 0.3f, 20}};

constexpr kit::ModeSound kSounds[] = {
    {.name = "shot", .clip = "gunshot"},                // the guards at time-out: the loudest
    {.name = "gun", .clip = "gunshot", .volume = 0.4f}, // every shot of the player's gun
    {.name = "kill", .clip = "scream", .volume = 0.8f, .spatialBlend = 0.6f},
    {.name = "cheer", .clip = "cheer"},
};

PlayerController* fighterTemplate(eng::Scene& s, const Def& def, bool player) {
    auto* f = Arena::BuildFighterTemplate<PlayerController>(
        s, player ? "PlayerTemplate" : "RunnerTemplate",
        {.bodyTag = player ? "Player" : "Runner",
         .healthOffset = {0, kBarHeight, 0},
         .nameTagColor = player ? kPlayerName : Color{1, 1, 1, 1},
         .ringColor = player ? kPlayerRing : kRunnerRing});
    f->rules = PlayerController::kRules;
    f->speed = player ? def.playerSpeed : def.runnerSpeed;
    f->animSpeedKeyMultiply = kRunAnimPerSpeed;
    f->animWins = {"Win_1", "Win_2", "Win_3", "Win_4"};
    f->bodyLayer = player ? kHunterLayer : kRunnerLayer;
    f->fallenLayer = kRagdollLayer; // the ground holds it; nobody runs into it
    if (const SceneObject* spray = eng::Resources::global().loadTemplate(Quorrel::effects::BloodSpray)) {
        SceneObject* o = s.instantiate(*spray, f->object());
        o->setLocalPosition({0, 1.1f, 0});
        o->setActive(false);
        f->hitBlood = o->get<eng::ParticleSystem>();
    }
    if (!player) return f;
    Arena::RangedWeapon* gun = Arena::AttachRangedWeapon(s, *f,
                                                         {.mesh = GunMesh(),
                                                          .material = GunMaterial(),
                                                          .gripEuler = kGripEuler,
                                                          .gripOffset = kGripOffset,
                                                          .muzzleOffset = kMuzzleOffset,
                                                          .enemyLayer = kRunnerLayer,
                                                          .enemyType = PlayerType::Runner,
                                                          .damage = def.gunDamage,
                                                          .attackRange = def.gunRange});
    SceneObject* figure = f->character ? f->character->figure() : nullptr;
    if (!gun || !figure) return f;
    auto* aim = figure->add<eng::AimConstraint>();
    aim->setChain(kAimChain);
    // The barrel in the hand's frame: the gun sits right under the hand.
    const eng::Quat grip = eng::eulerDegrees(kGripEuler);
    aim->setAim(grip * Vec3(0, 0, 1), kGripOffset + grip * kMuzzleOffset);
    aim->target = f->aimPosition;
    f->aimRig = aim;
    return f;
}
} // namespace

void BuildScene(eng::Scene& s, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(s);
    // The hunter's ragdoll runs through the runners and over the fallen without a stumble,
    // and its walking body passes over the bodies on the ground.
    s.create("LayersApart")->add<kit::LayersApart>()->pairs = {
        {kRunnerLayer, kRagdollLayer}, {kRagdollLayer, kRagdollLayer}, {kHunterLayer, kRagdollLayer}};
    kit::BuildSceneLook(s, kFog, kAmbient);
    kit::BuildSun(s, {.direction = {0.3f, -0.8f, 0.5f}, .intensity = 0.8f})->color = kSun;
    // The camera follows the player's body from behind and high above, at one distance.
    Arena::CameraController* camera = kit::BuildArenaCamera(s, {.pitch = def.cameraPitch,
                                                                .fieldOfView = kCameraFov,
                                                                .farClip = 150,
                                                                .distance = def.cameraDistance,
                                                                .screenPosition = {0.5f, 0.42f},
                                                                .positionDamping = 0.2f,
                                                                .lookAtDamping = 0.1f,
                                                                .skyTop = kSkyTop,
                                                                .skyHorizon = kSkyHorizon,
                                                                .noiseSeed = 9,
                                                                .shakeOnSpaceKey = true});
    const HuntGround ground = BuildHuntGround(s, def);

    SceneObject* start = s.create("StartPosition");
    start->setPosition(def.startPosition);
    SceneObject* area = s.create("RunningArea");

    SceneObject* controllerObj = s.create("GameController");
    auto* sounds = controllerObj->add<kit::ModeSounds>(kSounds);
    ground.guards->sounds = sounds;
    auto* arena = controllerObj->add<Arena::ArenaController>();
    arena->rules = {.cameraFollowsDuel = false,
                    .winDelay = 2,
                    .loseDelay = 1,
                    .hitBloodPoolSize = 0,
                    .impactPoolSize = kImpactPool};
    arena->cameraController = camera;
    arena->totalEnemies = def.totalRunners;
    arena->enemyType = PlayerType::Runner;
    arena->templatePlayer = fighterTemplate(s, def, true)->object();
    arena->templateEnemy = fighterTemplate(s, def, false)->object();
    arena->spawnParent = ground.spawnPoints;
    arena->startPosition = start;
    arena->enemyRunningArea = area;
    arena->runningAreaSize = {def.arenaSize.x - 2 * def.runningInset, 0,
                              def.arenaSize.y - 2 * def.runningInset};
    arena->fightSize = def.arenaSize - eng::Vec2(kWallClearance * 2);
    arena->templateBulletImpact = eng::Resources::global().loadTemplate(Quorrel::effects::BulletImpact);
    const Hud hud = BuildHud(s);
    arena->enemyKill = hud.kills;
    arena->joystick = hud.joystick;

    auto* game = controllerObj->add<GameController>();
    game->gameDuration = def.gameDuration;
    game->arena = arena;
    game->guards = ground.guards;
    game->sounds = sounds;
    game->tutorial = hud.tutorial;
    arena->Bind(*game);
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::MissionShooter, BuildScene, MakeRandomPlayer);
}

} // namespace MissionShooter
