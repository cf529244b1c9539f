#include "engine/core/scene.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/ui/ui_kit.h"
#include "gameplay/effects/camera_controller.h"
#include "modes/kit/armed_guards.h"
#include "modes/kit/contestant.h"
#include "modes/kit/mode_canvas.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"
#include "modes/redlight/course_markers.h"
#include "modes/redlight/doll_controller.h"
#include "modes/redlight/game_controller.h"
#include "modes/redlight/number_3d.h"
#include "modes/redlight/player_controller.h"
#include "modes/redlight/props.h"
#include "modes/redlight/redlight_mode.h"

namespace RedLightGreenLight {

namespace {
namespace kit = Quorrel::kit;
namespace UiKit = Orvane::UI::Kit;
using eng::Color;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

// Authored numbers of the scene beyond Def.
constexpr int kSpawnRows = 2, kSpawnColumns = 6;        // twelve spawn points
constexpr float kSpawnSpacing = 4, kSpawnRowGap = 3.5f; // m
constexpr float kSpawnFrontZ = -2;                      // m, the first row behind the line
const Color kRed = Color::rgb(0xe8262f);
const Color kGreen = Color::rgb(0x2fd46a);
constexpr float kScreenEdge = 36; // canvas units, the coloured frame of a light
constexpr float kBannerY = 712;   // canvas units above the centre: under the clock, over the course
constexpr float kScreenEdgeAlpha = 0.75f, kScreenTintAlpha = 0.1f, kFlashAlpha = 0.42f;
// The scene's own fog, far enough for the doll to read from the start line.
const eng::Fog kFog{.mode = eng::FogMode::Linear, .color = Color::rgb(0xd8f0ff), .start = 70, .end = 320};

constexpr kit::ModeSound kSounds[] = {
    {.name = "shot", .clip = "gunshot"}, // the loudest sound of the game
    {.name = "bump", .clip = "thud"},    // the player knocked against someone
};

eng::UIImage* tint(SceneObject* parent, const char* name, const Color& c) {
    eng::UIImage* img = UiKit::ImageOn(UiKit::Fill(parent, name), eng::Sprite{}, c);
    img->raycastTarget = false;
    return img;
}

// The light said in words and by shape, for players who cannot tell red from green: a
// square "stop" mark or a round "go" mark beside its name, under the clock.
void lightBanner(SceneObject* screen, const Color& colour, const char* word, bool stop) {
    SceneObject* pill =
        UiKit::Panel(screen, "Banner", UiKit::At(0, kBannerY, 620, 120), UiKit::Palette::Night, 60);
    pill->get<eng::UIImage>()->raycastTarget = false;
    SceneObject* mark = UiKit::Panel(pill, "Mark", UiKit::At(-225, 0, 92, 92), colour, stop ? 14 : 46);
    mark->get<eng::UIImage>()->raycastTarget = false;
    UiKit::Label(pill, "Word", UiKit::At(50, 0, 460, 120), word, 66, UiKit::Palette::White, 4, colour);
}

// A light's overlay: the screen (a coloured frame and a faint tint, up for the whole light)
// and the image (a short full-screen flash).
void lightOverlay(SceneObject* canvas, const char* screenName, const char* imageName, const Color& colour,
                  const char* word, bool stop, eng::Ref<eng::CanvasGroup>& screen,
                  eng::Ref<eng::CanvasGroup>& flash) {
    SceneObject* sc = UiKit::Fill(canvas, screenName);
    screen = sc->add<eng::CanvasGroup>();
    tint(sc, "Tint", {colour.r, colour.g, colour.b, kScreenTintAlpha});
    const Color edge{colour.r, colour.g, colour.b, kScreenEdgeAlpha};
    const struct {
        const char* name;
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    } edges[] = {{"Top", {0, 1}, {1, 1}, {0, -kScreenEdge}, {0, 0}},
                 {"Bottom", {0, 0}, {1, 0}, {0, 0}, {0, kScreenEdge}},
                 {"Left", {0, 0}, {0, 1}, {0, 0}, {kScreenEdge, 0}},
                 {"Right", {1, 0}, {1, 1}, {-kScreenEdge, 0}, {0, 0}}};
    for (const auto& e : edges) {
        eng::RectTransform* r = tint(sc, e.name, edge)->object()->get<eng::RectTransform>();
        r->anchorMin = e.anchorMin, r->anchorMax = e.anchorMax;
        r->setOffsetMin(e.offsetMin), r->setOffsetMax(e.offsetMax);
    }
    lightBanner(sc, colour, word, stop);
    sc->setActive(false);
    SceneObject* im = tint(canvas, imageName, {colour.r, colour.g, colour.b, kFlashAlpha})->object();
    flash = im->add<eng::CanvasGroup>();
    im->setActive(false);
}

// The runner template, kept inactive in the scene: the controller clones it.
SceneObject* buildRunnerTemplate(eng::Scene& s, const Def& def) {
    SceneObject* root = s.create("RunnerTemplate");
    root->setActive(false);
    auto* runner = root->add<PlayerController>();
    runner->velocity = def.runnerVelocity;
    const kit::ContestantParts parts =
        kit::BuildContestant(s, root, {.poolSpread = PlayerController::kPoolSpread});
    runner->nameTag = parts.nameTag;
    runner->hitBlood = parts.hitBlood;
    runner->deadBlood = parts.deadBlood;
    if (!parts.character) return root;
    SceneObject* figure = parts.character->figure();
    runner->characters = {parts.character->object()};
    runner->ani = parts.character->animator();
    if (SceneObject* body = figure->findDeep("Body")) runner->meshRenderer = body->get<eng::MeshRenderer>();
    if (SceneObject* chest = figure->findDeep("Chest")) Number3D::Build(*chest, {0, 0.02f, -0.2f});
    return root;
}

// The camera follows the player's name tag through the scene's virtual camera.
void buildCamera(eng::Scene& s, const Def& def) {
    eng::Camera* cam = kit::BuildCamera(s, {.position = def.cameraOffset, .fieldOfView = 60, .farClip = 400});
    auto* brain = cam->object()->add<eng::CameraBrain>();
    brain->blendTime = 0;
    brain->onFieldOfView = [camRef = eng::Ref<eng::Camera>(cam)](float fov) {
        if (camRef) camRef->fieldOfView = fov;
    };
    SceneObject* vcamObj = s.create(Quorrel::CameraController::kSingletonName);
    vcamObj->setPosition(def.cameraOffset);
    auto* vcam = vcamObj->add<eng::VirtualCamera>();
    vcam->fieldOfView = 60;
    vcam->followOffset = def.cameraOffset;
    vcam->positionDamping = {0.4f, 0.4f, 0.35f};
    // The tag low on screen: the course and the doll fill the view above the player.
    vcam->lookAtOffset = {0, 0, 6};
    vcam->screenPosition = {0.5f, 0.4f};
    vcam->lookAtDamping = 0.2f;
    vcamObj->add<Quorrel::CameraController>()->virtualCamera = vcam;
}

StartPart* buildStart(eng::Scene& s) {
    SceneObject* startObj = s.create("StartPart");
    auto* start = startObj->add<StartPart>();
    SceneObject* spawns = s.create("SpawnPosition", startObj);
    for (int row = 0; row < kSpawnRows; ++row)
        for (int col = 0; col < kSpawnColumns; ++col) {
            // Rows staggered by half a spacing so nobody stands right behind anyone.
            const float x = (static_cast<float>(col) - (kSpawnColumns - 1) * 0.5f) * kSpawnSpacing +
                            (row % 2 ? kSpawnSpacing * 0.5f : 0.0f) - kSpawnSpacing * 0.25f;
            s.create("Spawn", spawns)
                ->setPosition({x, 0, kSpawnFrontZ - kSpawnRowGap * static_cast<float>(row)});
        }
    start->spawnPosition = spawns;
    return start;
}

// Two guards by the doll, two half-way down the walls: every runner is in someone's sight.
kit::ArmedGuards* buildGuards(eng::Scene& s, const Def& def) {
    const Vec3 facing{0, 0, def.finishZ * 0.35f};
    const kit::GuardSpot spots[] = {{{-9, 0, def.dollZ - 4}, facing},
                                    {{9, 0, def.dollZ - 4}, facing},
                                    {{-(def.halfWidth - 1.8f), 0, def.finishZ * 0.55f}, facing},
                                    {{def.halfWidth - 1.8f, 0, def.finishZ * 0.55f}, facing}};
    return kit::BuildArmedGuards(s, spots);
}

} // namespace

void BuildScene(eng::Scene& s, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(s);
    kit::BuildSceneLook(s, kFog);
    kit::BuildSun(s, {.direction = {-0.4f, -0.8f, 0.45f}});
    buildCamera(s, def);

    SceneObject* roads = props::BuildField(s, def);
    SceneObject* doll = props::BuildDoll(s, def);
    kit::ArmedGuards* guards = buildGuards(s, def);

    SceneObject* goalObj = s.create("Goal");
    goalObj->setPosition({0, 0, def.finishZ});
    auto* goal = goalObj->add<Goal>();
    goal->dollPosition = doll;
    StartPart* start = buildStart(s);

    auto* dollController = doll->add<DollController>();
    dollController->animator = doll->get<eng::Animator>();
    dollController->minAttackDuration = def.minAttackDuration;
    dollController->maxAttackDuration = def.maxAttackDuration;
    dollController->attackCooldown = def.attackCooldown;
    dollController->minAttackCooldown = def.minAttackCooldown;
    dollController->dropCooldownPercentage = def.dropCooldownPercentage;
    dollController->guards = guards;

    // The overlays ignore the pointer: a touch anywhere holds the runner.
    SceneObject* canvas = kit::BuildModeCanvas(s, "LightCanvas", false);

    SceneObject* controllerObj = s.create("GameController");
    auto* sounds = controllerObj->add<kit::ModeSounds>(kSounds);
    guards->sounds = sounds;
    auto* game = controllerObj->add<GameController>();
    game->duration = def.duration;
    game->templatePlayer = buildRunnerTemplate(s, def);
    game->dollController = dollController;
    game->goal = goal;
    game->startPart = start;
    game->sounds = sounds;
    for (size_t i = 0; i < roads->childCount(); ++i)
        if (auto* r = roads->child(i)->get<Road>()) game->roads.push_back(r);
    lightOverlay(canvas, "RedScreen", "RedImage", kRed, "RED LIGHT", true, game->redScreen, game->redImage);
    lightOverlay(canvas, "GreenScreen", "GreenImage", kGreen, "GREEN LIGHT", false, game->greenScreen,
                 game->greenImage);
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::RedLightGreenLight, BuildScene, MakeRandomPlayer);
}

} // namespace RedLightGreenLight
