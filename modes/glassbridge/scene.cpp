/*
 * Builds the scene from Def and the constants below: two platforms over a chasm, beams and glass
 * panels between them, cameras, UI, shard pool and controller. BuildScene calls the helpers in
 * sequence and passes on the pointers they return, so that GameController ends up holding the
 * panels, the contestant template, the pool, the cut scene, the follow camera and the UI. The
 * bridge runs along +z from the start platform's edge at z = 0, and the walking surfaces lie at y
 * = 0. Register gives the builder to the mode registry together with the random player.
 */
#include "engine/core/scene.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "gameplay/effects/blood.h"
#include "gameplay/effects/camera_controller.h"
#include "modes/glassbridge/cut_scene_follow.h"
#include "modes/glassbridge/game_controller.h"
#include "modes/glassbridge/glass_item.h"
#include "modes/glassbridge/glassbridge_mode.h"
#include "modes/glassbridge/player_controller.h"
#include "modes/glassbridge/shard_pool.h"
#include "modes/glassbridge/ui_manager.h"
#include "modes/kit/contestant.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"

namespace GlassBridge {

namespace {
namespace kit = Quorrel::kit;
using eng::Color;
using eng::SceneObject;
using eng::Vec3;

// Authored numbers of the scene beyond Def (metres).
constexpr float kPlatformLength = 9, kPlatformHalfWidth = 4;
constexpr float kPanelThickness = 0.05f, kRimWidth = 0.05f, kRimHeight = 0.045f;
constexpr float kBeamWidth = 0.09f, kBeamHeight = 0.16f;
constexpr float kPlayerFromEdge = 1.8f, kJumpFromEdge = 0.3f;
constexpr int kBotColumns = 5;
constexpr float kBotSpacing = 1.55f, kBotFirstRow = 4.6f, kBotRowGap = 1.3f; // the player alone in front
constexpr float kPoolSpread = 0.6f; // s, the blood pool on the chasm floor
constexpr int kShardBursts = 8;

const Color kGlass{0.62f, 0.88f, 1.0f, 0.3f};
const Color kRim{0.9f, 0.98f, 1.0f, 0.9f};
const Color kShard{0.85f, 0.97f, 1.0f, 0.8f};
const Color kBeam = Color::rgb(0x3b4150);
const Color kConcrete = Color::rgb(0x4b5262); // dark, so the glass in front of it reads
const Color kConcreteTop = Color::rgb(0xb9c0cc);
const Color kHazard = Color::rgb(0xffc21a);
const Color kFloor = Color::rgb(0x23262e);
const Color kCliff = Color::rgb(0x3a3f4c);
// A dim, deep hall: the chasm floor fades into the dark.
const eng::Fog kFog{.mode = eng::FogMode::Linear, .color = Color::rgb(0x1b2233), .start = 30, .end = 110};

// The three scream entries share one clip and differ only in volume and spatialBlend, so each can
// be tuned without touching the others.
constexpr kit::ModeSound kSounds[] = {
    {.name = "glassBreak", .clip = "glass_break", .volume = 1, .spatialBlend = 0.8f},
    {.name = "jump", .clip = "whoosh", .volume = 0.6f, .spatialBlend = 0.8f},
    {.name = "fallScream", .clip = "scream", .volume = 1, .spatialBlend = 0.6f},
    {.name = "botFallScream", .clip = "scream", .volume = 0.8f, .spatialBlend = 0.9f},
    {.name = "impactScream", .clip = "scream", .volume = 0.7f, .spatialBlend = 0.8f},
    {.name = "splat", .clip = "thud", .volume = 1, .spatialBlend = 0.8f},
    {.name = "lose", .clip = "lose_sting"},
    {.name = "win", .clip = "win_jingle"}, // the win sounds: one of them plays
    {.name = "winCheer", .clip = "cheer"},
};

// Shared by slab, rim and splinters. Double-sided, so the far faces of a thin transparent box are
// drawn too; the small emissive term adds a blue glow that does not depend on the light.
eng::MaterialPtr glassMaterial(const Color& c) {
    eng::MaterialPtr m = eng::makeMaterial(c);
    m->doubleSided = true;
    m->emissive = {0.08f, 0.14f, 0.18f, 1};
    return m;
}

// One panel: the slab, its top at the container's height, and its rim.
GlassItem* buildPanel(eng::Scene& s, SceneObject* container, int k, const Def& def, ShardPool* shards) {
    const float w = def.panelWidth;
    SceneObject* root = s.create("Glass_" + std::to_string(k), container);
    root->setLocalPosition(PanelPosition(k, w, def.paddingX, def.paddingZ));
    auto* item = root->add<GlassItem>();
    // Boxes are centred on their position, so the slab is lowered by half its thickness to bring
    // its top to y = 0, level with the platforms.
    SceneObject* slab = kit::Solid(s, root, "Slab", eng::meshes::box({w, kPanelThickness, w}),
                                   glassMaterial(kGlass), {0, -kPanelThickness / 2, 0});
    item->glass = slab->get<eng::MeshRenderer>();
    const eng::MaterialPtr rim = glassMaterial(kRim);
    // The rim's centre is at -0.0225 + 0.005 = -0.0175, which puts its top 5 mm above the slab.
    // Without that lift the two top faces would share a plane and flicker. The edge offset keeps
    // the rim inside the panel's width.
    const float edge = w / 2 - kRimWidth / 2, y = -kRimHeight / 2 + 0.005f;
    const auto along = eng::meshes::box({w, kRimHeight, kRimWidth});
    // Shorter by two rim widths, so the side pieces fit between the near and far ones and do not
    // overlap them at the corners.
    const auto across = eng::meshes::box({kRimWidth, kRimHeight, w - 2 * kRimWidth});
    kit::Solid(s, root, "RimNear", along, rim, {0, y, -edge});
    kit::Solid(s, root, "RimFar", along, rim, {0, y, edge});
    kit::Solid(s, root, "RimLeft", across, rim, {-edge, y, 0});
    kit::Solid(s, root, "RimRight", across, rim, {edge, y, 0});
    item->shards = shards;
    item->glassId = k;
    item->isLeft = LaneId(k) == 0;
    return item;
}

// A platform: a concrete block down into the chasm, its bridge-side edge striped.
void buildPlatform(eng::Scene& s, const char* name, float edgeZ, float direction, const Def& def) {
    SceneObject* root = s.create(name);
    const float depth = def.chasmDepth + 1;
    // The block is one metre deeper than the chasm, so its foot is sunk below the chasm floor. Its
    // top at -0.02 ends inside the Top slab, which spans -0.04 to 0, so no two faces coincide. The
    // direction is -1 for the start platform and 1 for the far one: the block extends from edgeZ
    // away from the bridge.
    kit::Solid(s, root, "Block", eng::meshes::box({2 * kPlatformHalfWidth, depth, kPlatformLength}),
               kConcrete, {0, -depth / 2 - 0.02f, edgeZ + direction * kPlatformLength / 2});
    kit::Solid(s, root, "Top", eng::meshes::box({2 * kPlatformHalfWidth, 0.04f, kPlatformLength}),
               kConcreteTop, {0, -0.02f, edgeZ + direction * kPlatformLength / 2});
    // The stripe's top is at -0.015 + 0.0225 = 0.0075, just proud of the platform, and it starts
    // 2.5 cm in from the edge.
    kit::Solid(s, root, "Edge", eng::meshes::box({2 * kPlatformHalfWidth, 0.045f, 0.35f}), kHazard,
               {0, -0.015f, edgeZ + direction * 0.2f});
}

void buildChasm(eng::Scene& s, const Def& def, float farEdge) {
    SceneObject* root = s.create("Chasm");
    // Long enough for the bridge, both platforms and 10 m more beyond each of them, centred on the
    // middle of the bridge.
    const float mid = farEdge / 2, length = farEdge + 2 * kPlatformLength + 20;
    kit::Solid(s, root, "Ground", eng::meshes::box({40, 0.2f, length}), kFloor,
               {0, -def.chasmDepth - 0.1f, mid});
    // The walls reach from the chasm floor up to y = 6, whatever the depth: the centre is 3 m
    // above half depth and the height is the depth plus 6. Their inner faces stand at x = -12 and
    // 12.
    for (float side : {-1.0f, 1.0f})
        kit::Solid(s, root, "Cliff", eng::meshes::box({2, def.chasmDepth + 6, length}), kCliff,
                   {side * 13, -def.chasmDepth / 2 + 3, mid});
}

// The steel beams along both edges of each lane, from platform to platform.
void buildBeams(eng::Scene& s, SceneObject* container, const Def& def, float length) {
    const float w = def.panelWidth;
    const auto beam = eng::meshes::box({kBeamWidth, kBeamHeight, length});
    for (int lane = 0; lane < 2; ++lane) {
        // Only the x of a panel is needed here, as a beam runs the whole length. Each beam sits
        // just outside the panel's edge, touching it, with its top 1 cm below the glass; a z of
        // length / 2 makes it start at the container's origin.
        const float centre = PanelPosition(lane == 1 ? 0 : 1, w, def.paddingX, def.paddingZ).x;
        for (float side : {-1.0f, 1.0f})
            kit::Solid(s, container, "Beam", beam, kBeam,
                       {centre + side * (w / 2 + kBeamWidth / 2), -kBeamHeight / 2 - 0.01f, length / 2});
    }
}

SceneObject* buildContestantTemplate(eng::Scene& s) {
    SceneObject* root = s.create("ContestantTemplate");
    // Switched off before its parts are added, so the template itself does not stand in the scene
    // as a contestant.
    root->setActive(false);
    auto* c = root->add<PlayerController>();
    const kit::ContestantParts parts = kit::BuildContestant(s, root, {.poolSpread = kPoolSpread});
    c->character = parts.character;
    c->nameTag = parts.nameTag;
    c->hitBlood = parts.hitBlood;
    c->deadBlood = parts.deadBlood;
    return root;
}

eng::VirtualCamera* buildCameras(eng::Scene& s, const Def& def, SceneObject*& mainCamera) {
    eng::Camera* cam = kit::BuildCamera(s, {.position = def.cameraOffset, .fieldOfView = 60, .farClip = 200});
    // With no blend time, the brain cuts to a virtual camera instead of gliding to it.
    Quorrel::CameraController::AttachBrain(*cam)->blendTime = 0;
    mainCamera = cam->object();
    SceneObject* vcamObj = s.create("FollowCamera");
    vcamObj->setPosition(def.cameraOffset);
    auto* vcam = vcamObj->add<eng::VirtualCamera>();
    vcam->fieldOfView = 60;
    // The same offset as the starting position above, so the camera already stands where a target
    // at the origin would put it.
    vcam->followOffset = def.cameraOffset;
    vcam->positionDamping = {0.3f, 0.35f, 0.35f};
    // The player low on screen, the bridge ahead above it.
    vcam->lookAtOffset = {0, 0, 3.5f};
    vcam->screenPosition = {0.5f, 0.5f};
    vcam->lookAtDamping = 0.2f;
    return vcam;
}

} // namespace

// The order matters: the main camera and follow camera must exist before the cut scene refers to
// them, the pool before the panels that keep a pointer to it, and the canvas before the controller
// looks up its UiManager.
void BuildScene(eng::Scene& s, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(s);
    kit::BuildSceneLook(s, kFog);
    kit::BuildSun(s, {.direction = {-0.3f, -0.85f, 0.45f}, .intensity = 0.8f});
    SceneObject* mainCamera = nullptr;
    eng::VirtualCamera* vcam = buildCameras(s, def, mainCamera);

    const float row = def.panelWidth + def.paddingZ;
    const float farEdge = row * static_cast<float>(kPanelCount);
    buildPlatform(s, "StartPlatform", 0, -1, def);
    buildPlatform(s, "FarPlatform", farEdge, 1, def);
    buildChasm(s, def, farEdge);

    SceneObject* shardObj = s.create("GamePool");
    auto* shards = shardObj->add<ShardPool>();
    // Set before Reserve, because the pool hands its material to each splinter as it is made; a
    // later change of this field would not reach splinters already there.
    shards->material = glassMaterial(kShard);
    shards->spread = def.panelWidth / 2;
    shards->Reserve(kShardBursts);

    SceneObject* container = s.create("Bridge");
    container->setPosition({-def.paddingX / 2, 0, 0});
    buildBeams(s, container, def, farEdge);

    SceneObject* cutObj = s.create("CutScene");
    auto* cut = cutObj->add<CutSceneFollow>();
    cut->cameraTransform = mainCamera;
    cut->virtualCamera = vcam;

    SceneObject* canvas = BuildUi(s);

    SceneObject* controllerObj = s.create("GameController");
    auto* sounds = controllerObj->add<kit::ModeSounds>(kSounds);
    auto* game = controllerObj->add<GameController>();
    game->def = def;
    game->sounds = sounds;
    game->shards = shards;
    game->cutScene = cut;
    game->virtualCamera = vcam;
    game->ui = canvas->get<UiManager>();
    game->templateCharacter = buildContestantTemplate(s);
    // The index in game->panels is the same k as the panel's glassId and the one given to
    // PanelPosition, so the three must stay in step.
    for (int k = 0; k < kPanelCount; ++k)
        game->panels[static_cast<size_t>(k)] = buildPanel(s, container, k, def, shards);
    game->startEdgeZ = 0;
    game->farEdgeZ = farEdge;
    game->platformHalfWidth = kPlatformHalfWidth;
    game->playerPosition = {0, 0, -kPlayerFromEdge};
    game->jumpPosition = {0, 0, -kJumpFromEdge};
    // Bots stand in rows of five behind the player, odd rows shifted by half a space to stagger
    // them. Bot 7 has col 2 and r 1, so x = 0 + 0.775 and z = -4.6 - 1.3 = -5.9. The fourth row is
    // at z = -8.5; a fifth, at -9.8, would be past the end of the 9 m platform.
    for (int i = 0; i < def.bots; ++i) {
        const int col = i % kBotColumns, r = i / kBotColumns;
        const float x = (static_cast<float>(col) - (kBotColumns - 1) * 0.5f) * kBotSpacing +
                        (r % 2 ? kBotSpacing * 0.5f : 0.0f);
        game->enemyPositions.push_back({x, 0, -kBotFirstRow - kBotRowGap * static_cast<float>(r)});
    }
    // The handlers capture nothing and look up the controller at each click, so they hold no
    // pointer that could outlive the scene. A click without a controller or player, or outside the
    // Play phase, does nothing.
    if (UiManager* ui = game->ui.get()) {
        ui->OnButtonLeftClick = [] {
            GameController* g = GameController::I();
            if (g && g->player && g->Phase() == Quorrel::ModeGameState::Play) g->player->JumpLeft();
        };
        ui->OnButtonRightClick = [] {
            GameController* g = GameController::I();
            if (g && g->player && g->Phase() == Quorrel::ModeGameState::Play) g->player->JumpRight();
        };
    }
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::GlassBridge, BuildScene, MakeRandomPlayer);
}

} // namespace GlassBridge
