#include "engine/core/scene.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/resources.h"
#include "engine/ui/joystick.h"
#include "framework/ui/ui_kit.h"
#include "gameplay/arena/fighter_template.h"
#include "gameplay/effects/camera_controller.h"
#include "gameplay/effects/effect_templates.h"
#include "modes/finalround/court.h"
#include "modes/finalround/finalround_mode.h"
#include "modes/finalround/game_controller.h"
#include "modes/finalround/rain.h"
#include "modes/finalround/weapons.h"
#include "modes/kit/contestant.h"
#include "modes/kit/mode_canvas.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"

namespace FinalRound {

namespace {
namespace kit = Quorrel::kit;
namespace Arena = Quorrel::Arena;
namespace UiKit = Orvane::UI::Kit;
using eng::Color;
using eng::SceneObject;
using eng::Vec3;

// Night, lit for a phone: a deep blue sky and fog, a cool moon, an ambient that keeps the
// court and the fighters readable.
const eng::Fog kFog{.mode = eng::FogMode::Linear, .color = Color::rgb(0x141c33), .start = 30, .end = 75};
const kit::SceneAmbient kAmbient{.sky = Color::rgb(0x6f7fb0), .ground = Color::rgb(0x3a3440)};
const Color kMoon = Color::rgb(0xcfd9ff);
const Color kSkyTop = Color::rgb(0x0b1024), kSkyHorizon = Color::rgb(0x26335c);
const Color kPlayerRing = Color::rgb(0xffd84a, 0.6f), kOpponentRing = Color::rgb(0xe23b3b, 0.5f);
const Color kPlayerName = Color::rgb(0xffd84a);
// m, the bars' bottom edges over the bodies: the player's, with its name and arrow stacked
// on it, sits closer to the head than the opponents' bars.
const Vec3 kPlayerBar{0, 2.0f, 0}, kOpponentBar{0, 2.25f, 0};
const Color kStreak{0.85f, 0.92f, 1.0f, 0.9f};
constexpr float kCameraFov = 68;           // degrees, vertical: a phone held upright sees 9 m across
constexpr float kJoystickDiameter = 300;   // canvas units
constexpr float kWallClearance = 0.45f;    // m a body keeps from the walls
const Vec3 kShakeMove{0.25f, 0.25f, 0.1f}; // m of a shake at noise gain 1
const Vec3 kShakeTurn{1.6f, 1.6f, 0.8f};   // degrees of a shake at noise gain 1

constexpr kit::ModeSound kSounds[] = {
    {.name = "shot", .clip = "gunshot"},                  // the guards at time-out: the loudest
    {.name = "swing", .clip = "whoosh", .volume = 0.55f}, // every swing
    {.name = "hit", .clip = "thud", .volume = 0.9f},      // a blow that lands
    {.name = "kill", .clip = "scream", .volume = 0.8f, .spatialBlend = 0.6f},
};

// The camera follows the player's body from behind and above, its distance the duel's.
Arena::CameraController* buildCamera(eng::Scene& s, const Def& def) {
    const eng::Quat pitch = eng::eulerDegrees({def.cameraPitch, 0, 0});
    eng::Camera* cam = kit::BuildCamera(s, {.rotation = pitch, .fieldOfView = kCameraFov, .farClip = 120});
    cam->skyTop = kSkyTop;
    cam->skyHorizon = kSkyHorizon;
    Quorrel::CameraController::AttachBrain(*cam)->blendTime = 0;
    SceneObject* o = s.create("ArenaCamera");
    o->setRotation(pitch);
    auto* vcam = o->add<eng::VirtualCamera>();
    vcam->fieldOfView = kCameraFov;
    vcam->body = eng::CameraBody::Framing;
    vcam->cameraDistance = kCameraRange.min;
    vcam->positionDamping = {0.25f, 0.25f, 0.25f};
    vcam->lookAtOffset = {0, 1, 0};
    vcam->screenPosition = {0.5f, 0.34f}; // the player low on screen: the duel is in front
    vcam->lookAtDamping = 0.15f;
    auto* noise = o->add<eng::CameraNoise>();
    noise->seed = 5;
    noise->positionAmplitude = kShakeMove;
    noise->rotationAmplitude = kShakeTurn;
    noise->amplitudeGain = 0; // still at rest: the idle gains the shake returns to
    auto* shake = o->add<Arena::CameraController>();
    shake->distanceRange = kCameraRange;
    return shake;
}

Arena::Fighter* fighterTemplate(eng::Scene& s, const Def& def, bool player) {
    Arena::Fighter* f = Arena::BuildFighterTemplate(s, player ? "PlayerTemplate" : "OpponentTemplate",
                                                    {.bodyTag = player ? "Player" : "Enemy",
                                                     .healthOffset = player ? kPlayerBar : kOpponentBar,
                                                     .nameTagColor = player ? kPlayerName : Color{1, 1, 1, 1},
                                                     .ringColor = player ? kPlayerRing : kOpponentRing});
    if (!player) f->speed = def.opponentSpeed;
    Arena::MeleeWeaponDef weapon;
    weapon.mesh = WeaponMesh(player ? WeaponModel::Bat : WeaponModel::Pipe);
    weapon.material = WeaponMaterial();
    weapon.swings = SwingVariants();
    for (Arena::SwingDef& swing : weapon.swings)
        swing.attackDuration = def.swingSeconds;
    weapon.enemyTag = player ? "Enemy" : "Player";
    weapon.enemyType = player ? PlayerType::BOT : PlayerType::Player;
    weapon.damage = player ? def.playerDamage : def.opponentDamage;
    weapon.streakColor = kStreak;
    Arena::AttachMeleeWeapon(s, *f, weapon);
    return f;
}

// The spawn points of the opponents, a row across the far half of the court.
SceneObject* buildSpawns(eng::Scene& s, const Def& def) {
    SceneObject* spawns = s.create("SpawnPoints");
    for (int i = 0; i < def.spawnPoints; ++i) {
        SceneObject* p = s.create("Spawn", spawns);
        p->setPosition(
            {(static_cast<float>(i) - static_cast<float>(def.spawnPoints - 1) * 0.5f) * def.spawnSpacing, 0,
             def.spawnZ});
        p->setEuler({0, 180, 0}); // facing the player
    }
    return spawns;
}

// The HUD of the duel: the kill counter under the clock, the joystick at the bottom.
eng::Text* buildHud(eng::Scene& s, Arena::ArenaController& arena) {
    SceneObject* canvas = kit::BuildModeCanvas(s, "ArenaCanvas", true);
    SceneObject* counter =
        UiKit::Group(canvas, "killCounter", {.anchor = {0.5f, 1}, .position = {0, -215}, .size = {320, 110}});
    UiKit::Panel(counter, "Pill", UiKit::At(0, 0, 320, 100), {0.02f, 0.04f, 0.12f, 0.62f}, 50);
    UiKit::Label(counter, "Caption", UiKit::At(-78, 0, 150, 60), "KILLS", 40, UiKit::Palette::Red, 3,
                 UiKit::Palette::Night);
    SceneObject* value = UiKit::Label(counter, "enemyKill", UiKit::At(70, 2, 150, 90), "0/1", 68,
                                      UiKit::Palette::White, 4, UiKit::Palette::Night);
    arena.joystick = eng::Joystick::create(*canvas, kJoystickDiameter);
    return value->get<eng::Text>();
}
} // namespace

void BuildScene(eng::Scene& s, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(s);
    kit::BuildSceneLook(s, kFog, kAmbient);
    kit::BuildSun(s, {.direction = {0.3f, -0.75f, 0.55f}, .intensity = 0.6f})->color = kMoon;
    Arena::CameraController* camera = buildCamera(s, def);
    const Court court = BuildCourt(s, def);

    SceneObject* start = s.create("StartPosition");
    start->setPosition(def.startPosition);
    SceneObject* area = s.create("RunningArea");

    SceneObject* rainObj = BuildRain(s)->object();

    SceneObject* controllerObj = s.create("GameController");
    auto* sounds = controllerObj->add<kit::ModeSounds>(kSounds);
    court.guards->sounds = sounds;
    auto* arena = controllerObj->add<Arena::ArenaController>();
    arena->cameraController = camera;
    arena->totalEnemies = def.totalEnemies;
    arena->templatePlayer = fighterTemplate(s, def, true)->object();
    arena->templateEnemy = fighterTemplate(s, def, false)->object();
    arena->spawnParent = buildSpawns(s, def);
    arena->startPosition = start;
    arena->enemyRunningArea = area;
    arena->runningAreaSize = {def.courtSize.x - 4, 0, def.courtSize.y - 4};
    arena->fightSize = def.courtSize - eng::Vec2(kWallClearance * 2);
    arena->templateHitBlood = eng::Resources::global().loadTemplate(Quorrel::effects::BloodSpray);
    arena->enemyKill = buildHud(s, *arena);

    auto* game = controllerObj->add<GameController>();
    game->gameDuration = def.gameDuration;
    game->arena = arena;
    game->guards = court.guards;
    game->sounds = sounds;
    game->rain = rainObj;
    game->rainOffset = def.rainOffset;
    arena->Bind(*game);
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::FinalRound, BuildScene, MakeRandomPlayer);
}

} // namespace FinalRound
