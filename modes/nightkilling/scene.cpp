/*
 * Assembles the night killing scene and wires its parts together; the rules themselves run in the
 * components it adds. The camera, yard and canvas are built first, because the components on the
 * GameController object are then given pointers into them. That one object carries physics,
 * sounds, the day and night look, the arena and the game, and the later ones refer to the earlier
 * ones. The scene starts in the day look, with the light pool for the dark switched off.
 */
#include "engine/core/scene.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/resources.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/effects/effect_templates.h"
#include "modes/kit/contestant.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_nav.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"
#include "modes/nightkilling/game_controller.h"
#include "modes/nightkilling/night_canvas.h"
#include "modes/nightkilling/night_effect.h"
#include "modes/nightkilling/night_fighter.h"
#include "modes/nightkilling/night_physics.h"
#include "modes/nightkilling/nightkilling_mode.h"
#include "modes/nightkilling/props.h"
#include "modes/nightkilling/yard.h"

namespace NightKilling {

namespace {
namespace kit = Quorrel::kit;
namespace Arena = Quorrel::Arena;
using eng::Color;
using eng::SceneObject;
using eng::Vec3;

// The look: a dusk yard under floodlights in the light, deep navy in the dark.
const kit::SceneAmbient kDayAmbient{Color::rgb(0x6f7fa8), Color::rgb(0x3b3a40)};
// Reads kDayAmbient, which must stay defined above it: constants in one source file are
// initialised from top to bottom.
const NightLook kDay{kDayAmbient, 0.62f, Color::rgb(0x23305a), Color::rgb(0xfff2c4)};
const NightLook kNight{
    {Color::rgb(0x0d1227), Color::rgb(0x06070c)}, 0.03f, Color::rgb(0x04060c), Color::rgb(0x2a2c33)};
// Starts beyond the camera's farthest 20 m, so the player's fighter stays clear of it, and is
// complete at 75 m, well before the far clip at 120 m.
const eng::Fog kFog{.mode = eng::FogMode::Linear, .color = Color::rgb(0x0b1024), .start = 30, .end = 75};
const Color kPoolLight = Color::rgb(0xffd08a);
// The pool's lamp: over the player and a little toward the camera, so the side of the
// figure the player sees is lit.
const Vec3 kPoolLamp{0, 3.0f, -1.1f}; // m
constexpr float kPoolIntensity = 3.4f;
const Color kPlayerTag = Color::rgb(0xffd23a), kEnemyTag = Color::rgb(0xf2f2f2);
constexpr float kStartDistance = 15;                   // m: the camera's nearest
// The lower end has to match kStartDistance, where the virtual camera begins.
const Arena::CameraDistanceRange kCameraRange{15, 20}; // m

// Two clips make four sounds: hit_1 and hit_3 are the same thud at volumes 0.9 and 0.7.
constexpr kit::ModeSound kSounds[] = {
    {.name = "hit_1", .clip = "thud", .volume = 0.9f}, // the player's fighter is struck
    {.name = "hit_2", .clip = "slap", .volume = 0.8f},
    {.name = "hit_3", .clip = "thud", .volume = 0.7f},
    {.name = "blow", .clip = "slap", .volume = 0.7f, .spatialBlend = 0.7f}, // a weapon lands on anyone
};

// The scene's camera and the arena's virtual camera over the player, framing it from
// above at a distance the arena sets.
struct Cameras {
    eng::Camera* camera;
    Arena::CameraController* arena;
};
// The real camera carries the brain, while the framing, the noise and the arena's controller sit
// on a separate virtual camera object. Both are given the same field of view, so the picture does
// not jump at the start.
Cameras buildCamera(eng::Scene& s, const Def& def) {
    eng::Camera* cam =
        kit::BuildCamera(s, {.fieldOfView = def.fieldOfView, .farClip = 120, .clearColor = kDay.sky});
    auto* brain = cam->object()->add<eng::CameraBrain>();
    // No easing between virtual cameras; this scene builds just one.
    brain->blendTime = 0;
    // Holds the camera by Ref and tests it, so nothing is written through an empty reference.
    brain->onFieldOfView = [camRef = eng::Ref<eng::Camera>(cam)](float fov) {
        if (camRef) camRef->fieldOfView = fov;
    };
    SceneObject* vcamObj = s.create("ArenaCamera");
    vcamObj->setEuler({def.cameraPitch, 0, 0});
    auto* vcam = vcamObj->add<eng::VirtualCamera>();
    vcam->body = eng::CameraBody::Framing;
    vcam->cameraDistance = kStartDistance;
    vcam->fieldOfView = def.fieldOfView;
    vcam->positionDamping = {0.35f, 0.35f, 0.35f};
    auto* noise = vcamObj->add<eng::CameraNoise>();
    // The noise is in place but silent: a gain of zero adds no shake until something raises it.
    noise->amplitudeGain = 0;
    auto* controller = vcamObj->add<Arena::CameraController>();
    controller->distanceRange = kCameraRange;
    return {cam, controller};
}

// The pool of light that follows the player's fighter in the dark.
SceneObject* buildFakeLight(eng::Scene& s, const Def& def, NightEffect& night) {
    // The lamp is a child with a fixed offset, so moving the pool carries the lamp along, and
    // switching the pool off puts it out.
    SceneObject* pool = s.create("FakeLight");
    SceneObject* lampObj = s.create("Lamp", pool);
    lampObj->setLocalPosition(kPoolLamp);
    auto* lamp = lampObj->add<eng::PointLight>();
    lamp->color = kPoolLight;
    lamp->intensity = kPoolIntensity;
    lamp->range = def.poolRange;
    night.AddLamp(*lamp);
    pool->setActive(false);
    return pool;
}

// The radius keeps paths 0.35 m off walls and cover, so a gap narrower than about 0.7 m is closed
// to walkers. A cell of 0.15 m gives a little over two cells to that radius.
eng::NavBuildSettings navSettings() {
    eng::NavBuildSettings settings;
    settings.agentRadius = 0.35f;
    settings.cellSize = 0.15f;
    return settings;
}
} // namespace

void BuildScene(eng::Scene& s, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(s);
    kit::BuildSceneLook(s, kFog, kDayAmbient);
    eng::DirectionalLight* sun =
        kit::BuildSun(s, {.direction = {-0.3f, -0.85f, 0.45f}, .intensity = kDay.sunIntensity});
    const Cameras cameras = buildCamera(s, def);

    // Must come before the navigation mesh, since it fills the walkable geometry the mesh is built
    // from. The struct itself is gone when this function returns, but the objects it points to
    // stay in the scene.
    Yard yard = BuildYard(s, def);
    kit::SceneNav::Build(s, yard.walkable, navSettings());
    const NightCanvas canvas = BuildNightCanvas(s);

    SceneObject* controllerObj = s.create("GameController");
    auto* physics = controllerObj->add<NightPhysics>();
    // Pairs of layers kept from meeting. The walking capsules would otherwise shove the weapons
    // and the puppets' muscles about.
    physics->apartLayers = {{kFighterBodyLayer, kPropLayer}, {kFighterBodyLayer, kRagdollLayer}};
    // Pairs the pick-up layer with 31 of the 32 layers, itself included, which leaves the muscles
    // as the only thing a pick-up volume can meet.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kRagdollLayer) physics->apartLayers.emplace_back(kPickUpLayer, layer);
    auto* sounds = controllerObj->add<kit::ModeSounds>(kSounds);
    auto* night = controllerObj->add<NightEffect>();
    night->day = kDay;
    night->night = kNight;
    night->sun = sun;
    night->camera = cameras.camera;
    // One material shared by the four lamp faces, so a single change shows on all of them.
    night->floodlight = yard.floodlightFace;

    auto* arena = controllerObj->add<Arena::ArenaController>();
    arena->cameraController = cameras.arena;
    arena->joystick = canvas.joystick;
    arena->totalEnemies = def.opponents;
    arena->templatePlayer = BuildNightFighter(s, def, sounds)->object();
    arena->spawnParent = yard.arena.spawnPoints;
    arena->startPosition = yard.start;
    arena->enemyRunningArea = yard.runningArea;
    arena->runningAreaSize = yard.runningSize;
    arena->templateHitBlood = eng::Resources::global().loadTemplate(Quorrel::effects::BloodSpray);
    arena->rules = {.cameraFollowsDuel = true, .winDelay = 2, .loseDelay = 1};

    auto* game = controllerObj->add<GameController>();
    // Links the two in one direction; the next line gives the game its way back to the arena.
    arena->Bind(*game);
    game->arena = arena;
    game->gameDuration = def.gameDuration;
    game->playerSpeed = def.playerSpeed;
    game->playerNameTagColor = kPlayerTag;
    game->enemyNameTagColor = kEnemyTag;
    game->lightTimes = def.lightTimes;
    game->propParent = yard.props;
    game->notificationText = canvas.notice;
    game->phaseBanner = canvas.banner;
    game->phaseBannerText = canvas.bannerText;
    // Needs the night effect to exist already, as the new lamp is registered with it.
    game->fakeLight = buildFakeLight(s, def, *night);
    game->night = night;
    game->sounds = sounds;
    game->yardSize = def.yardSize;
    game->cover = yard.cover;
}

// Passes the scene builder and the random player's maker as functions; neither is called here.
void Register() {
    kit::RegisterMode(kSceneName, ModeName::NightKilling, BuildScene, MakeRandomPlayer);
}

} // namespace NightKilling
