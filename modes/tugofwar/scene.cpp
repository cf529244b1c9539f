#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "modes/kit/contestant.h"
#include "modes/kit/mode_registry.h"
#include "modes/kit/mode_sounds.h"
#include "modes/kit/scene_physics.h"
#include "modes/kit/stage.h"
#include "modes/tugofwar/camera_follow.h"
#include "modes/tugofwar/game_controller.h"
#include "modes/tugofwar/player_controller.h"
#include "modes/tugofwar/tugofwar_mode.h"
#include "modes/tugofwar/ui_manager.h"

namespace TugOfWar {

namespace {

namespace kit = Quorrel::kit;
using eng::Color;
using eng::SceneObject;
using eng::Vec3;

// --- the look
const Color kDeck = Color::rgb(0xc98a4b);       // the platforms' boards
const Color kCliff = Color::rgb(0x5b4a5e);      // their sides, down into the chasm
const Color kEdgeStripe = Color::rgb(0xffc21a); // the edge a team must not pass
const Color kEdgeDark = Color::rgb(0x1b1b22);
const Color kFloor = Color::rgb(0x2a2233); // the chasm floor, far below
const Color kRope = Color::rgb(0xe6d3a3);
const Color kMarker = Color::rgb(0xe8262f); // the rope's middle
constexpr float kRopeRadius = 0.045f;
constexpr float kStripeWidth = 0.35f;
const eng::Fog kFog{.mode = eng::FogMode::Linear, .color = Color::rgb(0xcfe6f7), .start = 30, .end = 140};

constexpr kit::ModeSound kSounds[] = {
    {.name = "heave", .clip = "rope_pull", .volume = 0.6f}, // the rope slides
    {.name = "boost", .clip = "whoosh", .volume = 0.5f},    // a paid press of the power button
    {.name = "haul", .clip = "rope_pull"},                  // the winners haul the rope
    {.name = "cheer", .clip = "cheer"},                     // the player's team won
    {.name = "lose", .clip = "lose_sting"},                 // the player's team fell
};

// One side's platform: its deck, its cliff down to the chasm floor, the striped edge, and
// the collider its members stand on (and fall past).
void platform(eng::Scene& s, const Def& def, float side) {
    const float edge = side * def.chasmWidth * 0.5f;
    const float centre = edge + side * def.platformLength * 0.5f;
    const float cliff = def.chasmDepth + 2;
    const char* name = side < 0 ? "PlatformLeft" : "PlatformRight";
    SceneObject* root = s.create(name);
    kit::Solid(s, root, "Deck", eng::meshes::box({def.platformLength, 0.3f, def.platformWidth}), kDeck,
               {centre, -0.15f, 0});
    kit::Solid(s, root, "Cliff", eng::meshes::box({def.platformLength, cliff, def.platformWidth * 0.94f}),
               kCliff, {centre, -0.3f - cliff * 0.5f, 0});
    kit::Solid(s, root, "Edge", eng::meshes::box({kStripeWidth, 0.32f, def.platformWidth + 0.02f}),
               kEdgeStripe, {edge + side * kStripeWidth * 0.5f, -0.14f, 0});
    // Dark teeth on the stripe: the edge reads even without its colour.
    for (int i = 0; i < 5; ++i)
        kit::Solid(s, root, "EdgeTooth", eng::meshes::box({kStripeWidth + 0.03f, 0.33f, 0.4f}), kEdgeDark,
                   {edge + side * kStripeWidth * 0.5f, -0.14f,
                    (static_cast<float>(i) - 2) * def.platformWidth * 0.2f});
    kit::BoxWall(s, root, "Collider", {def.platformLength, cliff + 0.3f, def.platformWidth},
                 {centre, -(cliff + 0.3f) * 0.5f, 0});
}

void chasmFloor(eng::Scene& s, const Def& def) {
    const float width = def.chasmWidth + 2 * def.platformLength;
    kit::Solid(s, nullptr, "ChasmFloor", eng::meshes::box({width, 1, def.platformWidth * 4}), kFloor,
               {0, -def.chasmDepth - 0.5f, 0});
    kit::BoxWall(s, nullptr, "Ground", {width, 1, def.platformWidth * 4}, {0, -def.chasmDepth - 0.5f, 0});
}

// The slots, back (the anchor) to front, facing the chasm.
std::vector<eng::Ref<SceneObject>> slots(eng::Scene& s, const Def& def, float side) {
    SceneObject* holder = s.create(side < 0 ? "CharacterHolderLeft" : "CharacterHolderRight");
    std::vector<eng::Ref<SceneObject>> out;
    const float front = side * (def.chasmWidth * 0.5f + def.edgeGap);
    for (int i = 0; i < def.teamSize; ++i) {
        SceneObject* slot = s.create("Slot" + std::to_string(i), holder);
        slot->setPosition({front + side * def.slotSpacing * static_cast<float>(def.teamSize - 1 - i), 0, 0});
        slot->setRotation(eng::eulerDegrees({0, side < 0 ? 90.0f : -90.0f, 0}));
        out.push_back(slot);
    }
    return out;
}

// The rope: one end per team (the members ride them) and one visual half each, under the
// main rope that the pull slides; a red band marks its middle.
void rope(eng::Scene& s, const Def& def, GameController& game) {
    SceneObject* main = s.create("MainRope");
    SceneObject* left = s.create("LeftRope", main);
    SceneObject* right = s.create("RightRope", main);
    const float reach =
        def.chasmWidth * 0.5f + def.edgeGap + def.slotSpacing * static_cast<float>(def.teamSize);
    for (auto [end, side] : {std::pair{left, -1.0f}, std::pair{right, 1.0f}})
        kit::Solid(s, end, side < 0 ? "LeftRopeRenderer" : "RightRopeRenderer",
                   eng::meshes::cylinder(kRopeRadius, reach, 8), kRope,
                   {side * reach * 0.5f, def.ropeHeight, 0}, {0, 0, 90}, {1, 1, 1}, true);
    kit::Solid(s, main, "Marker", eng::meshes::box({0.16f, 0.5f, 0.05f}), kMarker,
               {0, def.ropeHeight - 0.22f, 0});
    game.MainRope = main;
    game.LeftRope = left;
    game.RightRope = right;
}

} // namespace

void BuildScene(eng::Scene& s, const Def& def) {
    kit::EnsureTemplates();
    kit::ScenePhysics::Ensure(s);
    kit::BuildSceneLook(s, kFog);
    kit::BuildSun(s, {.direction = {-0.3f, -0.85f, 0.45f}});
    platform(s, def, -1);
    platform(s, def, 1);
    chasmFloor(s, def);

    eng::Camera* cam =
        kit::BuildCamera(s, {.position = def.cameraOffset,
                             .rotation = eng::lookRotation(def.cameraLookOffset - def.cameraOffset),
                             .fieldOfView = def.cameraFieldOfView});
    auto* follow = cam->object()->add<CameraFollow>();
    follow->offset = def.cameraOffset;
    follow->smoothTime = def.cameraSmoothTime;

    SceneObject* controllerObj = s.create("GameController");
    auto* sounds = controllerObj->add<kit::ModeSounds>(kSounds);
    auto* game = controllerObj->add<GameController>();
    game->def = def;
    game->sounds = sounds;
    game->templatePlayer = BuildMemberTemplate(s);
    game->CharacterHolderLeft = slots(s, def, -1);
    game->CharacterHolderRight = slots(s, def, 1);
    rope(s, def, *game);
    game->MyCamera = follow;
    game->ui = BuildPowerUi(s, def.pull);
}

void Register() {
    kit::RegisterMode(kSceneName, ModeName::TugOfWar, BuildScene, MakeRandomPlayer);
}

} // namespace TugOfWar
